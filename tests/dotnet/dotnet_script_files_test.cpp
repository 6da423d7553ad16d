// The .NET bridge driven from scripts: every .ms file under tests/dotnet/scripts/ is one test,
// read and checked as the language's cases are (tests/script/README.md), with the bridge and the
// test types (Kaleidra.Tests.Gadget, tests/support/dotnet_test_types.h) installed. The folder
// `bridge` holds construction, members, overloads, enumerations, arrays, conversions and their
// errors; `system_types` the system types public scripts use. Cases that need C++ around the
// script (files on disk, registrations between runs, generated names) stay in the .cpp files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_file_cases.h"

namespace {

const std::filesystem::path kScriptFolder =
    std::filesystem::path(KALEIDRA_SOURCE_DIR) / "tests" / "dotnet" / "scripts";

class DotNetScriptFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(DotNetScriptFiles, Run) {
    install_test_types();
    check_script_file(kScriptFolder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(DotNet, DotNetScriptFiles,
                         ::testing::ValuesIn(script_files(kScriptFolder)), script_file_test_name);

// A wrong folder would otherwise leave nothing to run, and nothing to fail.
TEST(DotNetScriptFolder, HoldsScripts) {
    EXPECT_FALSE(script_files(kScriptFolder).empty()) << kScriptFolder;
}

}  // namespace
