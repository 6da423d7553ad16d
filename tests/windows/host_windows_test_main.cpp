// The host library tests' main on Windows: GoogleTest, or the child process a test starts
// (WindowsTemporaryHolder.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>

#include "tests/windows/WindowsTemporaryHolder.h"

int main(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide && count == 4 && std::wstring(wide[1]) == kHoldTemporaryOption) {
        return HoldTemporaryFile(wide[2], wide[3]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
