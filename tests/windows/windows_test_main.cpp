// The Windows test programs' main: GoogleTest's options, then the four paths.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/windows/WindowsTestPaths.h"

namespace {
WindowsTestPaths paths;
}

const WindowsTestPaths& TestPaths() {
    return paths;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken the options it knows out of argv, so only the program name
    // and the four paths may remain; anything else exits 2 before any test runs.
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s PLUGINS_DIR LINUX_REFERENCE_DIR WINDOW_SCRIPT OUTPUT_DIR "
                     "[GoogleTest options]\n",
                     argv[0]);
        return 2;
    }
    // Set before RUN_ALL_TESTS, so every test that calls TestPaths() sees them.
    paths = {argv[1], argv[2], argv[3], argv[4]};
    return RUN_ALL_TESTS();
}
