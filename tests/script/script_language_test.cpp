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

TEST(ScriptLimits, DeeplyNestedScriptsAreRefusedNotCrashed) {
    const std::wstring parens = std::wstring(5000, L'(') + L"1" + std::wstring(5000, L')');
    std::wstring sum = L"x = 1";
    std::wstring power = L"2";
    std::wstring members = L"a";
    for (int i = 0; i < 5000; ++i) {
        sum += L" + 1";
        power += L"^2";
        members += L".b";
    }
    for (const std::wstring& script : {parens, sum, power, members}) {
        const ScriptRun run = run_script(script);
        EXPECT_NE(run.error.find(L"nested too deeply"), std::wstring::npos)
            << narrow(run.error.substr(0, 200));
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
