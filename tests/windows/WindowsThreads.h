// Runs a job on a Windows thread of a chosen stack reservation, for tests of what a thread of
// that size goes through (the system commits its pages as the stack grows).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

inline void RunOnWindowsStackOf(std::size_t bytes, const std::function<void()>& job) {
    auto start = [](LPVOID arg) -> DWORD {
        (*static_cast<const std::function<void()>*>(arg))();
        return 0;
    };
    const HANDLE thread =
        CreateThread(nullptr, bytes, start, const_cast<std::function<void()>*>(&job),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
