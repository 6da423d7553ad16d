// The script language where a case needs C++: state kept from one script to the next, and
// scripts too large to write out. The language's other cases are the scripts under
// tests/script/ (script_files_test.cpp runs them).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/script_test_support.h"

namespace {

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// A top-level local belongs to its script: another script does not see it, and a function
// that uses it keeps it through collections after its script has ended.
TEST(ScriptScope, TopLevelLocalsStayWithTheirScript) {
    ASSERT_EQ(narrow(run_script(L"local secret = #(7)\nfn readSecret = secret").error), "");
    Collectable::gc();
    const ScriptRun later = run_script(L"gc()\n#(readSecret(), secret)");
    EXPECT_EQ(narrow(later.error), "");
    EXPECT_EQ(narrow(later.result), "#(#(7), undefined)");
}

// `count` copies of `piece`, one after another.
std::wstring repeated(const std::wstring& piece, int count) {
    std::wstring out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// What a script writes as a flat chain nests nothing, however long it is: it runs.
TEST(ScriptLimits, FlatChainsOfAnyLengthRun) {
    std::wstring else_ifs = L"x = 1999\nif x == 0 then 0";
    for (int i = 1; i < 2000; ++i) {
        else_ifs += L" else if x == " + std::to_wstring(i) + L" then " + std::to_wstring(i);
    }
    else_ifs += L" else -1";
    const struct {
        const char* what;
        std::wstring script;
        const char* result;
    } cases[] = {
        {"sum", L"x = 1" + repeated(L" + 1", 5000), "5001"},
        {"sum and difference", L"1" + repeated(L" + 2 - 1", 3000), "3001"},
        {"product", L"1" + repeated(L" * 1", 5000), "1"},
        {"or", L"false" + repeated(L" or false", 5000) + L" or true", "true"},
        {"and", L"true" + repeated(L" and true", 5000), "true"},
        {"else if", else_ifs, "1999"},
        {"properties",
         L"struct Link (next)\nk = Link()\nk.next = k\nk" + repeated(L".next", 5000) + L" == k",
         "true"},
        {"indexes", L"a = #(1)\nfor i = 1 to 5000 do a = #(a)\na" + repeated(L"[1]", 5001), "1"},
        {"method calls",
         L"struct Link (fn self = this)\nk = Link()\nk" + repeated(L".self()", 5000) + L" == k",
         "true"},
        {"conversions", L"1" + repeated(L" as string as integer", 2000), "1"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = run_script(c.script);
        EXPECT_EQ(narrow(run.error.substr(0, 300)), "") << c.what;
        EXPECT_EQ(narrow(run.result), c.result) << c.what;
    }
}

// Real nesting past the parser's limit is refused with an error, not a crashed stack.
TEST(ScriptLimits, DeeplyNestedScriptsAreRefusedNotCrashed) {
    const std::wstring scripts[] = {
        repeated(L"(", 5000) + L"1" + repeated(L")", 5000),
        L"2" + repeated(L"^2", 5000),
        repeated(L"if true then (", 5000) + L"1" + repeated(L")", 5000),
        repeated(L"- ", 5000) + L"1",
        repeated(L"not ", 5000) + L"true",
        repeated(L"#(", 5000) + repeated(L")", 5000),
        L"x = 1 + " + repeated(L"(1 + ", 5000) + L"1" + repeated(L")", 5000),
    };
    for (const std::wstring& script : scripts) {
        const ScriptRun run = run_script(script);
        EXPECT_NE(run.error.find(L"nested too deeply"), std::wstring::npos)
            << narrow(script.substr(0, 20)) << ": " << narrow(run.error.substr(0, 200));
    }
}

TEST(ScriptLimits, ARunawayRecursionsReportStaysShort) {
    const ScriptRun run = run_script(L"fn r n = r (n + 1)\nr 1");
    EXPECT_NE(run.error.find(L"Call stack overflow"), std::wstring::npos);
    // The innermost calls and the top level are named; the repeats between are counted.
    EXPECT_LT(std::count(run.error.begin(), run.error.end(), L'\n'), 20);
    EXPECT_NE(run.error.find(L"-- called from r(), line 1\n-- ..."), std::wstring::npos);
    EXPECT_NE(run.error.find(L"more calls\n"), std::wstring::npos);
    EXPECT_NE(run.error.find(L"-- called from top level, line 2"), std::wstring::npos);
}

}  // namespace
