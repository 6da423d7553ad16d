// What running a script holds in memory: a long script costs about its text, not a syntax tree
// and compiled code for all of its statements at once; what a statement defines outlives the
// statement's own code.
#include <gtest/gtest.h>

#include "tests/support/AllocationWatch.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

TEST(ScriptMemory, ALongFlatScriptHoldsLittleMoreThanItsText) {
    constexpr int kStatements = 100000;
    std::wstring script;
    for (int i = 0; i < kStatements; ++i) {
        script += L"x = " + std::to_wstring(i % 100) + L"\n";
    }
    run_script(L"x = 0");  // the runtime's own start-up is no cost of this script
    Collectable::gc();
    const std::size_t text_bytes = script.size() * sizeof(wchar_t);
    const std::size_t before = LiveAllocatedBytes();
    ResetPeakAllocatedBytes();
    const ScriptRun run = run_script(script);
    const std::size_t peak = PeakAllocatedBytes() - before;
    EXPECT_EQ(narrow(run.error), "");
    EXPECT_EQ(narrow(run.result), "99");
    // Holding every statement's tree or code took some 870 bytes per statement, about 30
    // times the text; read, compiled and run one at a time, the statements need a small
    // part of it (these make no values: small integers are shared).
    EXPECT_LT(peak, text_bytes / 4)
        << "peak " << peak << " bytes for " << text_bytes << " bytes of text";
}

// Each top-level expression's code is freed once it has run; functions, closures, structure
// definitions and methods it made keep code of their own.
TEST(ScriptMemory, WhatAStatementDefinesOutlivesItsCode) {
    const ScriptRun defined = run_script(
        L"fn twice v = v * 2\n"
        L"local base = 10\n"
        L"fn addBase v = v + base\n"
        L"struct Counter (n = 0, fn bump = (n += 1; n))\n"
        L"global kept = #(fn dec v = v - 1, Counter())\n"
        L"global makeAdder = fn makeAdder k = (fn adder v = v + k)\n"
        L"global addFive = makeAdder 5\n"
        L"gc()\n"
        L"#(twice 2, addBase 1, kept[1] 5, kept[2].bump(), addFive 1)");
    ASSERT_EQ(narrow(defined.error), "");
    EXPECT_EQ(narrow(defined.result), "#(4, 11, 4, 1, 6)");
    Collectable::gc();
    const ScriptRun later = run_script(
        L"gc()\n#(twice 3, addBase 2, kept[1] 7, kept[2].bump(), (Counter()).bump(), addFive 2)");
    EXPECT_EQ(narrow(later.error), "");
    EXPECT_EQ(narrow(later.result), "#(6, 12, 6, 2, 1, 7)");
}

// Big texts and arrays that become garbage as fast as they are made, few in number: the
// collector paces itself by the bytes values allocated as well as by their count, so what the
// script holds at its peak stays a small multiple of what is alive (counting values alone let
// the first case below reach gigabytes). Building a string by `+=` also shares its buffer
// rather than copying it each turn.
TEST(ScriptMemory, PeakStaysNearLiveDataWhenFewValuesHoldManyBytes) {
    struct Case {
        const char* name;
        const wchar_t* script;
        const char* result;
    };
    const Case cases[] = {
        {"a 100,000-character string by +=",
         L"s = \"\"\nfor i = 1 to 100000 do s += \"x\"\ns.count", "100000"},
        {"2,000 copies of a 40 KB string",
         L"big = \"\"\nfor i = 1 to 1000 do big += \"0123456789\"\n"
         L"t = big\nfor i = 1 to 2000 do t = big + \"x\"\nt.count",
         "10001"},
        {"300 arrays of 20,000 elements",
         L"a = #()\nfor i = 1 to 300 do (a = #(); for j = 1 to 20 do for k = 1 to 1000 do append a "
         L"1)\n"
         L"a.count",
         "20000"},
    };
    // Each case's live data is under 1 MB, and the collector waits for 8 MB of allocation at
    // least; without pacing by bytes they peak at 80 MB and more.
    constexpr std::size_t kBound = std::size_t{24} << 20;
    run_script(L"x = 0");
    for (const Case& c : cases) {
        Collectable::gc();
        const std::size_t before = LiveAllocatedBytes();
        ResetPeakAllocatedBytes();
        const ScriptRun run = run_script(c.script);
        const std::size_t peak = PeakAllocatedBytes() - before;
        EXPECT_EQ(narrow(run.error), "") << c.name;
        EXPECT_EQ(narrow(run.result), c.result) << c.name;
        EXPECT_LT(peak, kBound) << c.name << ": peak " << peak << " bytes";
    }
}

}  // namespace
