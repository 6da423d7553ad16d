// The child process of the temporary-file test: this program started with the option below
// (the two paths in the environment variables below, which keeps the child's main free of
// shell32 and its desktop) makes the file, registers it as a temporary file, makes the
// second file to say so, then sends its console a Ctrl+Break and waits to be ended by it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/files/TemporaryFiles.h"

inline constexpr const char* kHoldTemporaryOption = "--hold-temporary";
inline constexpr const wchar_t* kTemporaryVariable = L"KALEIDRA_TEST_TEMPORARY";
inline constexpr const wchar_t* kReadyVariable = L"KALEIDRA_TEST_READY";
// The child's exit code when no event ended it within 20 seconds.
inline constexpr DWORD kHolderTimedOut = 75;

inline std::wstring EnvironmentText(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD n = GetEnvironmentVariableW(name, value, 32768);
    return n > 0 && n < 32768 ? std::wstring(value, n) : std::wstring();
}

inline int HoldTemporaryFile() {
    const std::wstring temporary = EnvironmentText(kTemporaryVariable);
    const std::wstring ready = EnvironmentText(kReadyVariable);
    std::ofstream(std::filesystem::path(temporary)) << "partial";
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, temporary.data(), static_cast<int>(temporary.size()),
                            nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, temporary.data(), static_cast<int>(temporary.size()),
                        utf8.data(), n, nullptr, nullptr);
    const TemporaryFile held(utf8);
    std::ofstream(std::filesystem::path(ready)) << "ready";
    // The event comes from this process's own console, made when it has none: the test's
    // runner may start it without one.
    if (GetConsoleWindow() == nullptr) {
        AllocConsole();
    }
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    Sleep(20000);
    return static_cast<int>(kHolderTimedOut);
}
