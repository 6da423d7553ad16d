// Script files as tests: every .ms file under a folder is one case, a small script with what it
// must do in its `-- expect` comments (tests/script/README.md). The language's cases
// (tests/script) and the .NET bridge's (tests/dotnet/scripts) run through this one runner.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Every .ms file under `folder`, as paths relative to it ("loops/for_where.ms"), in name order.
std::vector<std::string> script_files(const std::filesystem::path& folder);

// The test's name for a file: "loops/for_where.ms" is "loops_for_where".
std::string script_file_test_name(const ::testing::TestParamInfo<std::string>& info);

// Runs `folder`/`name` as the host runs a script file (getSourceFileName() gives `name`), with a
// new, empty TMPDIR and the globals put back afterwards, and checks what it printed, its last
// value and its error report against its expectations.
void check_script_file(const std::filesystem::path& folder, const std::string& name);
