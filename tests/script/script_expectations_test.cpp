// The `-- expect` comments of the language's test scripts: what they say is read exactly, and a
// file whose expectations are missing or malformed fails instead of passing unchecked.
#include "tests/script/script_expectations.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace {

struct MalformedCase {
    const char* what;
    const wchar_t* script;
    const char* problem;  // the whole problem the reader reports
};

class MalformedExpectations : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedExpectations, AreReported) {
    const MalformedCase& c = GetParam();
    EXPECT_EQ(read_expectations(c.script).problem, c.problem);
}

const MalformedCase kMalformed[] = {
    {"no expectation at all", L"x = 1\n",
     "no expectation: a test script needs at least one "
     "\"-- expect\" comment"},
    {"ordinary comments are no expectations", L"x = 1 -- expect: 1\n-- expected: 1\n",
     "no expectation: a test script needs at least one \"-- expect\" comment"},
    {"misspelt form", L"x = 1\n-- expect ouput: 1\n",
     "line 2: not an expectation: -- expect ouput: 1"},
    {"no blank after the dashes", L"--expect: 1\n", "line 1: not an expectation: --expect: 1"},
    {"capital letter", L"-- Expect: 1\n", "line 1: not an expectation: -- Expect: 1"},
    {"indented", L"1\n  -- expect: 1\n", "line 2: not an expectation:   -- expect: 1"},
    {"no text after the colon", L"1\n-- expect:\n", "line 2: not an expectation: -- expect:"},
    {"blank text", L"1\n-- expect: \n", "line 2: nothing after \"-- expect: \""},
    {"two values", L"1\n-- expect: 1\n-- expect: 2\n", "line 3: a second \"-- expect:\""},
    {"value and error", L"1\n-- expect: 1\n-- expect error: 1:1 Runtime error: x\n",
     "a script cannot both end with a value and fail"},
    {"two errors", L"1\n-- expect error: 1:1 a\n-- expect error: 1:1 b\n",
     "line 3: a second \"-- expect error:\""},
    {"error without a place", L"1\n-- expect error: Runtime error: x\n",
     "line 2: \"-- expect error:\" needs LINE:COLUMN MESSAGE, got: -- expect error: Runtime "
     "error: x"},
    {"error at line 0", L"1\n-- expect error: 0:1 x\n",
     "line 2: \"-- expect error:\" needs LINE:COLUMN MESSAGE, got: -- expect error: 0:1 x"},
    {"error with a line only", L"1\n-- expect error: 3 x\n",
     "line 2: \"-- expect error:\" needs LINE:COLUMN MESSAGE, got: -- expect error: 3 x"},
    {"error without a message", L"1\n-- expect error: 3:4\n",
     "line 2: \"-- expect error:\" needs LINE:COLUMN MESSAGE, got: -- expect error: 3:4"},
    {"call stack before its error", L"1\n-- expect called from: f(), line 1\n",
     "line 2: \"-- expect called from:\" before its \"-- expect error:\""},
    {"output after the unended line", L"1\n-- expect output (no newline): a\n-- expect output: b\n",
     "line 3: output after \"-- expect output (no newline):\""},
};

INSTANTIATE_TEST_SUITE_P(ScriptExpectations, MalformedExpectations, ::testing::ValuesIn(kMalformed),
                         NameFromWhat());

TEST(ScriptExpectations, ValueAndOutputAreReadExactly) {
    const ReadExpectations read = read_expectations(
        L"print 1\r\n"
        L"-- expect output: 1\r\n"
        L"format \"\\n  b \"\n"
        L"-- expect output:\n"
        L"-- expect output (no newline):   b \n"
        L"#(1, \"x\")\n"
        L"-- expect: #(1, \"x\")\n");
    ASSERT_EQ(read.problem, "");
    ASSERT_TRUE(read.expectations.result.has_value());
    EXPECT_EQ(*read.expectations.result, L"#(1, \"x\")");
    EXPECT_EQ(read.expectations.output, L"1\n\n  b ");
    EXPECT_FALSE(read.expectations.error.has_value());
}

TEST(ScriptExpectations, AnErrorIsReadWithItsPlaceAndCallStack) {
    const ReadExpectations read = read_expectations(
        L"fn f = #(1)[0]\nf()\n"
        L"-- expect error: 12:345 Runtime error: Array index must be positive number, got: 0\n"
        L"-- expect called from: f(), line 1\n"
        L"-- expect called from: top level, line 2\n");
    ASSERT_EQ(read.problem, "");
    ASSERT_TRUE(read.expectations.error.has_value());
    const ExpectedError& error = *read.expectations.error;
    EXPECT_EQ(error.line, 12);
    EXPECT_EQ(error.column, 345);
    EXPECT_EQ(error.message, L"Runtime error: Array index must be positive number, got: 0");
    EXPECT_EQ(error.called_from, (std::vector<std::wstring>{L"f(), line 1", L"top level, line 2"}));
    EXPECT_EQ(read.expectations.output, L"");
    EXPECT_FALSE(read.expectations.result.has_value());
    EXPECT_EQ(expected_report(error, L"arrays/index.ms"),
              L"-- Runtime error: Array index must be positive number, got: 0\n"
              L"-- at line 12, column 345 in arrays/index.ms\n"
              L"-- called from f(), line 1\n"
              L"-- called from top level, line 2");
}

}  // namespace
