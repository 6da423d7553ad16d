// What a script's text may hold: a byte-order mark at its start, and anything at all in the
// places an error report must still name (NUL bytes, a mark in the middle).
#include <gtest/gtest.h>

#include "tests/support/script_test_support.h"

namespace {

std::string narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

struct Utf8Run {
    std::string result;
    std::string error;
};

Utf8Run run_utf8(const std::string& bytes) {
    init_MAXScript();
    Utf8Run run;
    try {
        StringStream r;
        execute_script_utf8(bytes, L"bytes.ms")->sprin1(&r);
        run.result = narrow(r.text());
    } catch (MAXScriptException& e) {
        StringStream report;
        e.sprin1(&report);
        run.error = narrow(report.text());
    }
    return run;
}

const std::string kMark = "\xEF\xBB\xBF";

TEST(ScriptText, AByteOrderMarkStartsAScriptFile) {
    EXPECT_EQ(run_utf8(kMark + "x = 40\nx + 2").result, "42");
    EXPECT_EQ(run_utf8(kMark).result, "OK");
    // Columns on the first line count from after the mark, as an editor shows them.
    EXPECT_EQ(run_utf8(kMark + "x = 1 +").error,
              "-- Syntax error: Expected an expression, got end of script\n"
              "-- at line 1, column 8 in bytes.ms");
    EXPECT_EQ(
        run_utf8(kMark + "x = \"\xFF\"").error,
        "-- Syntax error: Not valid UTF-8 text: byte 0xFF\n-- at line 1, column 6 in bytes.ms");
}

TEST(ScriptText, AByteOrderMarkElsewhereIsAnErrorWithItsPlace) {
    EXPECT_EQ(run_utf8("x = 1\n" + kMark + "x").error,
              "-- Syntax error: Unexpected character: U+FEFF\n-- at line 2, column 1 in bytes.ms");
    EXPECT_EQ(run_utf8(kMark + kMark + "x").error,
              "-- Syntax error: Unexpected character: U+FEFF\n-- at line 1, column 1 in bytes.ms");
}

// A NUL is a character like any other to an error report: the report goes on past it to the
// line and column.
TEST(ScriptText, NulBytesDoNotCutErrorReports) {
    using namespace std::string_literals;
    EXPECT_EQ(run_utf8("x = 1\ny = 2 \0 3"s).error,
              "-- Syntax error: Unexpected character: U+0000\n-- at line 2, column 7 in bytes.ms");
    EXPECT_EQ(run_utf8("s = \"a\0b\"\ns.nothing"s).error,
              "-- Runtime error: Unknown property: \"nothing\" in \"a\\0b\"\n"
              "-- at line 2, column 3 in bytes.ms\n-- called from top level, line 2");
    EXPECT_EQ(
        run_utf8("x = 1\nthrow \"bad\0news\""s).error,
        "-- bad\\0news\n-- at line 2, column 1 in bytes.ms\n-- called from top level, line 2");
}

}  // namespace
