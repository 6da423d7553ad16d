// Runs a job on a thread of a chosen stack size, so that a test shows what a thread with that
// stack (Windows' 1 MB main thread, a oneTBB worker's 4 MB) can go through.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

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
// stack holds whatever the build. The stack is mapped here: the C library would hand out a
// cached stack of an earlier thread up to four times the size asked for, so that what fits
// would depend on which tests ran before.
inline void RunOnStackOfExactly(std::size_t bytes, const std::function<void()>& job) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = (bytes + page - 1) / page * page;
    // A page below the stack that cannot be touched: an overflow faults there, as on the guard
    // page of a stack the C library makes.
    void* mapping = mmap(nullptr, size + page, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(mprotect(mapping, page, PROT_NONE), 0);
    void* stack = static_cast<char*>(mapping) + page;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstack(&attr, stack, size), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&job)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    munmap(mapping, size + page);
}

// Runs job to its end on a new thread with `bytes` of stack times the sanitizer's factor, for a
// test of what a thread of that size can go through in a release build.
inline void RunOnStackOf(std::size_t bytes, const std::function<void()>& job) {
    RunOnStackOfExactly(kSanitizerStackFactor * bytes, job);
}
