// What a test script under tests/script/ must do, read from its `-- expect` comments (the forms
// are described in script_expectations.cpp and tests/script/README.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ExpectedError {
    int line = 0;
    int column = 0;
    std::wstring message;                   // the report's first line without its "-- "
    std::vector<std::wstring> called_from;  // the report's call stack, innermost first
};

struct ScriptExpectations {
    std::optional<std::wstring> result;  // printed form (sprin1) of the last expression's value
    std::wstring output;                 // everything the script prints, exactly
    std::optional<ExpectedError> error;
};

// The expectations of a script, or in `problem` the first thing wrong with them ("line 4:
// ..."): malformed, contradictory or missing expectations make a file fail, never pass.
struct ReadExpectations {
    ScriptExpectations expectations;
    std::string problem;
};
ReadExpectations read_expectations(const std::wstring& script);

// The whole report the expected error makes when the script runs under `source_name`.
std::wstring expected_report(const ExpectedError& error, const std::wstring& source_name);
