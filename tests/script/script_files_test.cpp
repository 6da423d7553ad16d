// The script language's tests: every .ms file under tests/script/ is one test, named after its
// path ("loops/for_where.ms" is Language/ScriptFiles.Run/loops_for_where). A file is a small script
// with what it must do in comments, each a line of its own:
//
//   -- expect: TEXT                       the printed form of the last value
//   -- expect output: TEXT                one line printed (one comment per line, in order)
//   -- expect output (no newline): TEXT   the text printed last, not ended by a newline
//   -- expect error: LINE:COLUMN MESSAGE  the error report's first line and place
//   -- expect called from: FRAME          the report's call stack, innermost first
//
// script_expectations.cpp says exactly how they are read and checked. Each script runs under its
// path as the source name, with the globals put back afterwards as they were before it, so that
// scripts do not see each other's globals whatever order they run in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/script_file_cases.h"

namespace {

const std::filesystem::path kScriptFolder =
    std::filesystem::path(KALEIDRA_SOURCE_DIR) / "tests" / "script";

class ScriptFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptFiles, Run) {
    check_script_file(kScriptFolder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Language, ScriptFiles, ::testing::ValuesIn(script_files(kScriptFolder)),
                         script_file_test_name);

// A wrong folder would otherwise leave nothing to run, and nothing to fail.
TEST(ScriptFolder, HoldsScripts) {
    EXPECT_FALSE(script_files(kScriptFolder).empty()) << kScriptFolder;
}

}  // namespace
