// The script language where a case needs C++: state kept from one script to the next, and
// scripts too large to write out. The language's other cases are the scripts under
// tests/script/ (script_files_test.cpp runs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/scene_test_files.h"
#include "tests/support/script_test_support.h"
#include "tests/support/small_stack.h"
#include "tests/support/utf8_text.h"

namespace {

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

// The parser's limit on nesting fits an 8 MiB stack; on a thread with a small stack it stops
// where the stack would end instead.
TEST(ScriptLimits, ParsingOnASmallStackRefusesWhatDoesNotFit) {
    const std::wstring script = repeated(L"(1 + ", 190) + L"1" + repeated(L")", 190);
    ScriptRun run;
    RunOnStackOfExactly(256 * 1024, [&] { run = run_script(script); });
    EXPECT_EQ(run.error.find(L"-- Syntax error: Expression nested too deeply"), 0u)
        << narrow(run.error.substr(0, 300));
    EXPECT_EQ(narrow(run_script(script).result), "191");
}

// A recursion whose every level nests expressions around the next call uses far more of the
// thread's real stack per call than a plain one: the call limit alone let it overflow the
// stack. Every shape must end in the script error its catch takes, on the main thread and on
// threads with default and small stacks.
TEST(ScriptLimits, RecursionInsideNestedExpressionsOverflowsAsAScriptError) {
    const int nesting = 190;  // close to what the parser takes
    const struct {
        const char* what;
        std::wstring body;
    } shapes[] = {
        {"sums", repeated(L"(1 + ", nesting) + L"f (x - 1)" + repeated(L")", nesting)},
        {"function arguments",
         repeated(L"abs (", nesting) + L"f (x - 1)" + repeated(L")", nesting)},
        {"array literals",
         repeated(L"#(", nesting / 2) + L"f (x - 1)" + repeated(L")", nesting / 2)},
        {"parse at every level", L"execute (\"(local x = \" + (x as string) + \"; " +
                                     repeated(L"(1 + ", nesting) + L"f (x - 1)" +
                                     repeated(L")", nesting) + L")\")"},
    };
    const struct {
        const char* where;
        std::function<void(const std::function<void()>&)> run;
        // A small stack may not hold the parse of the deepest expressions, at the top or in
        // an `execute` at some depth: the parser refuses them then, also a script error.
        bool may_refuse;
    } threads[] = {
        {"calling thread", [](const std::function<void()>& work) { work(); }, false},
        {"thread with the default stack",
         [](const std::function<void()>& work) { std::thread(work).join(); }, false},
        {"thread with a 1 MiB stack",
         [](const std::function<void()>& work) { RunOnStackOfExactly(1 << 20, work); }, true},
    };
    for (const auto& t : threads) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(t.where) + ", " + shape.what);
            ScriptRun run;
            t.run([&] {
                run = run_script(L"global f\nfn f x = if x <= 0 then 0 else " + shape.body +
                                 L"\ntry (f 5000) catch (getCurrentException())");
            });
            const std::wstring refused = L"-- Syntax error: Expression nested too deeply";
            if (t.may_refuse && (run.error.find(refused) == 0 || run.result.find(refused) == 1)) {
                continue;
            }
            EXPECT_EQ(narrow(run.error.substr(0, 300)), "");
            EXPECT_EQ(narrow(run.result),
                      "\"-- Call stack overflow: calls nested too deeply (a recursion that does "
                      "not end?)\"");
        }
    }
}

// More locals than a thread's value stack holds, in one block or over the active calls: the
// report says which limit was met, not that calls nested too deeply.
TEST(ScriptLimits, TooManyLocalsSaySo) {
    std::wstring block = L"(\n";
    for (int i = 0; i < 262000; ++i) {
        block += L"local v" + std::to_wstring(i) + L" = 1\n";
    }
    block += L")";
    std::wstring locals;
    for (int i = 0; i < 2000; ++i) {
        locals += L"local v" + std::to_wstring(i) + L" = n\n";
    }
    const std::wstring scripts[] = {
        block,
        L"fn deep n = (\n" + locals + L"if n > 0 do deep (n - 1)\n)\ndeep 500",
    };
    for (const std::wstring& script : scripts) {
        const ScriptRun run = run_script(script);
        EXPECT_EQ(run.error.rfind(L"-- Call stack overflow: too many locals: the active calls "
                                  L"need ",
                                  0),
                  0u)
            << narrow(run.error.substr(0, 300));
    }
}

// Writes files f0.ms to f{levels - 1}.ms into `folder`: each holds `filler` and includes the
// next one `times` times; the last holds the filler alone. f0.ms's path.
std::string include_bomb(const TempFolder& folder, int levels, int times,
                         const std::string& filler) {
    for (int level = 0; level < levels; ++level) {
        std::string text = filler;
        for (int k = 0; level + 1 < levels && k < times; ++k) {
            text += "include \"" + folder.File("f" + std::to_string(level + 1) + ".ms") + "\"\n";
        }
        WriteText(folder.File("f" + std::to_string(level) + ".ms"), text);
    }
    return folder.File("f0.ms");
}

// Files that include each other many times read as far more text than any file holds: the
// text the includes add is bounded as a script's own text is.
TEST(ScriptLimits, IncludedTextIsBounded) {
    TempFolder folder;
    const std::string first = include_bomb(folder, 4, 10, "-- " + std::string(65536, 'x') + "\n");
    const ScriptRun run =
        run_script(L"include \"" + std::wstring(first.begin(), first.end()) + L"\"\n1");
    EXPECT_NE(run.error.find(L"-- Syntax error: include: the included files hold more than "
                             L"16777216 characters in all, repeats counted"),
              std::wstring::npos)
        << narrow(run.error.substr(0, 300));
}

// Printing a value whose parts are shared prints each part every time it is met: seconds of
// native work before the text reaches its limit, which the clock must be able to stop.
TEST(ScriptLimits, PrintingStopsAtTheTimeLimit) {
    for (const wchar_t* print : {L"a as string", L"print a", L"format \"%\" a"}) {
        SCOPED_TRACE(narrow(print));
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop_scripts_for_good();
        });
        const ScriptRun run =
            run_script(std::wstring(L"a = #(); append a a; append a a; ") + print);
        stopper.join();
        clear_script_stop();
        EXPECT_NE(run.error.find(L"-- Interrupted"), std::wstring::npos)
            << narrow(run.error.substr(0, 300));
    }
}

// Reading includes is no loop turn of the script: it looks at the clock itself, so an include
// bomb of small files stops at the time limit.
TEST(ScriptLimits, ReadingIncludesStopsAtTheTimeLimit) {
    TempFolder folder;
    const std::string first = include_bomb(folder, 10, 10, "x = 1\n");
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop_scripts_for_good();
    });
    const ScriptRun run =
        run_script(L"include \"" + std::wstring(first.begin(), first.end()) + L"\"\n1");
    stopper.join();
    clear_script_stop();
    EXPECT_NE(run.error.find(L"-- Interrupted"), std::wstring::npos)
        << narrow(run.error.substr(0, 300));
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
