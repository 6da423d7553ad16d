// Runs a job on a thread of a chosen stack size, so that a test shows what a thread with that
// stack (Windows' 1 MB main thread, a oneTBB worker's 4 MB) can go through.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <functional>

// AddressSanitizer's builds take about three times the stack per frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSanitizerStackFactor = 3;
#else
constexpr std::size_t kSanitizerStackFactor = 1;
#endif

// Windows gives a program's main thread 1 MB of stack.
constexpr std::size_t kWindowsMainStack = std::size_t{1} << 20;

// Runs job to its end on a new thread with exactly `bytes` of stack, for a test of what a given
// stack holds whatever the build.
inline void RunOnStackOfExactly(std::size_t bytes, const std::function<void()>& job) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&job)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Runs job to its end on a new thread with `bytes` of stack times the sanitizer's factor, for a
// test of what a thread of that size can go through in a release build.
inline void RunOnStackOf(std::size_t bytes, const std::function<void()>& job) {
    RunOnStackOfExactly(kSanitizerStackFactor * bytes, job);
}
