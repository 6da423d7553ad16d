// What a script's text may hold: a byte-order mark at its start, any of the encodings script
// files are saved in, and anything at all in the places an error report must still name (NUL
// bytes, a mark in the middle).
#include <gtest/gtest.h>

#include "host/text/Utf8.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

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

// Files are read in the encoding they were saved in, decided per file: UTF-16 by its mark, UTF-8
// when valid, else the Western Windows code page (comments and strings typed in an editor that
// saves in it). Errors keep their line and column in the decoded text.
TEST(ScriptText, FilesAreReadInTheirOwnEncoding) {
    const struct {
        const char* what;
        std::string bytes;
        const char* result;
        const char* error;
    } cases[] = {
        {"UTF-8 without a mark", "-- caf\xC3\xA9\n\"\xC3\xA9\xE2\x82\xAC\"", "\"\u00E9\u20AC\"",
         ""},
        {"code page: a comment and a string", "-- caf\xE9\n\"\xE9\x80\x92\"",
         "\"\u00E9\u20AC\u2019\"", ""},
        {"code page: undefined bytes stay control characters", "(\"\x81\x9D\").count", "2", ""},
        {"UTF-16 little-endian", std::string("\xFF\xFEx\0 \0=\0 \0\"\0\xE9\0\xAC\x20\"\0", 18),
         "\"\u00E9\u20AC\"", ""},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0x\0 \0=\0 \0\"\xD8\x3D\xDE\x00\0\"", 18),
         "\"\U0001F600\"", ""},
        {"UTF-16: errors keep their place", std::string("\xFF\xFEx\0\n\0y\0 \0=\0", 12), "",
         "-- Syntax error: Expected an expression, got end of script\n-- at line 2, column 4 in "
         "bytes.ms"},
        {"UTF-16: a lone surrogate", std::string("\xFF\xFE\"\0\x00\xD8\"\0", 8), "\"\uFFFD\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Run run = run_utf8(c.bytes);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.error, c.error);
    }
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
