// Regex from scripts with the syntax .NET has and the standard library's grammar lacked:
// lookbehind, atomic groups, inline options, conditionals, named groups numbered after the unnamed
// ones; replacements, splits and match walks over them; a pattern that backtracks exponentially
// ends with .NET's timeout error; inputs longer than the old half-million-character cap.
#include <gtest/gtest.h>

#include "host/dotnet/DotNet.h"
#include "tests/support/CaseName.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

ScriptRun run_regex(const std::wstring& text) {
    dotnet::install_dotnet_bridge();
    return run_script(
        L"rx = dotNetClass \"System.Text.RegularExpressions.Regex\"\n"
        L"options = dotNetClass \"System.Text.RegularExpressions.RegexOptions\"\n"
        L"fn rep s n = (b = dotNetObject \"System.Text.StringBuilder\"; "
        L"for i = 1 to n do b.Append s; b.ToString())\n" +
        text);
}

struct SyntaxCase {
    const char* what;
    const wchar_t* script;  // `\\` in the script's strings is one backslash of the pattern
    const wchar_t* result;
};

class RegexSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(RegexSyntax, MatchesAsDotNetDoes) {
    const SyntaxCase& c = GetParam();
    const ScriptRun run = run_regex(c.script);
    ASSERT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.result), narrow(c.result)) << c.what;
}

const SyntaxCase kSyntax[] = {
    {"lookbehind", LR"re(rx.Replace "a1 $2 $34" "(?<=\\$)\\d+" "N")re", LR"re("a1 $N $N")re"},
    {"negative lookbehind", LR"re(rx.Replace "ab cb" "(?<!a)b" "X")re", LR"re("ab cX")re"},
    {"atomic group gives nothing back",
     LR"re(#(rx.IsMatch "aaab" "^(?>a+)ab", rx.IsMatch "aaab" "^(?:a+)ab"))re",
     LR"re(#(false, true))re"},
    {"inline options where they stand",
     LR"re(#(rx.IsMatch "ABC" "(?i)abc", rx.IsMatch "aBC" "a(?i)bc", rx.IsMatch "ABC" "a(?i)bc", )re"
     LR"re((rx.Matches "a\nb" "(?m)^\\w$").Count, rx.IsMatch "a\nb" "(?s)a.b"))re",
     LR"re(#(true, true, false, 2, true))re"},
    {"named groups by name and number, numbered after the unnamed ones",
     LR"re(m = rx.Match "2024-05" "(?<year>\\d+)-(\\d+)"; )re"
     LR"re(#(m.Groups.Item["year"].Value, m.Groups.Item[1].Value, m.Groups.Item[2].Value))re",
     LR"re(#("2024", "05", "2024"))re"},
    {"a conditional on a named group",
     LR"re(#(rx.IsMatch "<a>" "^(?<p><)?a(?(p)>)$", rx.IsMatch "<a" "^(?<p><)?a(?(p)>)$"))re",
     LR"re(#(true, false))re"},
    {"replacement by number and by name",
     LR"re(rx.Replace "john smith" "(?<first>\\w+) (\\w+)" "$1, ${first}")re",
     LR"re("smith, john")re"},
    {"split around lookarounds", LR"re((rx.Split "oneTwoThree" "(?<=[a-z])(?=[A-Z])") as array)re",
     LR"re(#("one", "Two", "Three"))re"},
    {"matches walked", LR"re(for m in (rx.Matches "x1y22z333" "(?<=[a-z])\\d+") collect m.Value)re",
     LR"re(#("1", "22", "333"))re"},
    {"word characters beyond ASCII", L"rx.IsMatch \"\u00e9t\u00e9\" \"^\\\\w+$\"", L"true"},
    {"explicit capture and ignored white space",
     LR"re((rx.Match "ab" "(a) (?<n>b)" (dotNet.combineEnums options.ExplicitCapture )re"
     LR"re(options.IgnorePatternWhitespace)).Groups.Count)re",
     L"2"},
};

INSTANTIATE_TEST_SUITE_P(All, RegexSyntax, ::testing::ValuesIn(kSyntax), NameFromWhat());

// Thirty a's and a b: 2^30 ways for (a+)+ to split the a's before $ fails. The search stops at
// its step bound with the error .NET gives when a match times out, which the script catches.
TEST(RegexBacktracking, AnExponentialSearchEndsWithTheTimeoutError) {
    const wchar_t* searches[] = {
        LR"re(rx.IsMatch ((rep "a" 30) + "b") "(a+)+$")re",
        LR"re((rx.Matches ((rep "a" 2000) + "b") "a(a+)+$").Count)re",
        LR"re(rx.Replace ((rep "a" 60) + "b") "^(a|aa)+$" "")re",
    };
    for (const wchar_t* search : searches) {
        const ScriptRun run =
            run_regex(L"try (" + std::wstring(search) + L") catch (getCurrentException())");
        ASSERT_EQ(narrow(run.error), "") << narrow(search);
        EXPECT_NE(run.result.find(L"RegexMatchTimeoutException: The RegEx engine has timed out"),
                  std::wstring::npos)
            << narrow(search) << "\n  caught: " << narrow(run.result);
    }
}

// Inputs past the half million characters the engine once took, searched whole.
TEST(RegexInput, LongInputsAreSearchedWhole) {
    const ScriptRun run = run_regex(
        L"s = rep \"ab\" 400000\n"
        L"#((rx.Replace s \"a\" \"\").count, rx.IsMatch (s + \"!\") \"(?<=b)!$\", "
        L"(rx.Match s \"(ab)*$\").Length, rx.IsMatch (rep \"a\" 600000) \"^(a|b)*$\")");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(run.result, L"#(400000, true, 800000, true)");
}

TEST(RegexPattern, WhatIsNotSupportedIsAnError) {
    const SyntaxCase cases[] = {
        {"no pattern", LR"re(rx.IsMatch "a" "(")re", L"parsing \"(\" - Not enough )'s."},
        {"right to left", LR"re(rx.IsMatch "a" "a" options.RightToLeft)re",
         L"RegexOptions.RightToLeft is not supported."},
    };
    for (const SyntaxCase& c : cases) {
        const ScriptRun run =
            run_regex(L"try (" + std::wstring(c.script) + L") catch (getCurrentException())");
        ASSERT_EQ(narrow(run.error), "") << c.what;
        EXPECT_NE(run.result.find(c.result), std::wstring::npos)
            << c.what << "\n  caught: " << narrow(run.result);
    }
}

}  // namespace
