// The pairs of scripts in bench/scripts that time our interpreter against CPython: NAME.ms,
// whose last line `run()` gives the case's result, and NAME.py, whose run() returns the same.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ScriptCase {
    const char* name;      // the scripts' file name without extension
    const char* expected;  // the result, as both interpreters print it
};

// fib 25 ten times; a 1,000,000-character string by `+=`; 200,000 appends and a sort, five times;
// 10^7 turns of a float recurrence; 2,000,000 calls of a structure's member function.
inline const ScriptCase kScriptCases[] = {{"fib", "75025"},
                                          {"string_append", "1000000"},
                                          {"sort", "163851"},
                                          {"float_loop", "2.0"},
                                          {"struct_method", "2000000"}};

inline std::string ReadScriptFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// NAME.ms or NAME.py of the case.
inline std::filesystem::path ScriptCasePath(const ScriptCase& c, const char* extension) {
    return std::filesystem::path(KALEIDRA_BENCH_SCRIPTS) / (std::string(c.name) + extension);
}
