// The host library tests' main on Windows: GoogleTest, or the child process a test starts
// (WindowsTemporaryHolder.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/windows/WindowsTemporaryHolder.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kHoldTemporaryOption) == 0) {
        return HoldTemporaryFile();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
