// How deep scripts and the regular expressions' recursion may go on Windows' stacks: each
// check measures against the thread's real stack (the main thread's; 4 MB and 1 MB ones for the
// deep-stack work), so that a recursion nested inside wide expressions ends in the script error its
// catch takes instead of the process ending on a stack overflow, and a recursion watched by the
// deep-stack check finds its floor on the large stack it moves to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/dotnet/DeepStack.h"
#include "tests/support/script_test_support.h"
#include "tests/windows/WindowsThreads.h"

namespace {

std::wstring repeated(const std::wstring& piece, int count) {
    std::wstring out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

struct Where {
    const char* what;
    std::function<void(const std::function<void()>&)> run;
    bool may_refuse;  // the parser may stop first: the expression at every level is parsed on
                      // a stack too small for it
};

const Where kThreads[] = {
    {"main thread", [](const std::function<void()>& work) { work(); }, false},
    {"thread with a 4 MB stack",
     [](const std::function<void()>& work) { RunOnWindowsStackOf(4 << 20, work); }, false},
    {"thread with a 1 MB stack",
     [](const std::function<void()>& work) { RunOnWindowsStackOf(1 << 20, work); }, true},
};

// Scripts run on the main thread only: a process whose other threads ran scripts does not end
// under Wine once its tests are done (and a thread started through the C++ library faults at
// its end after a recursion through `execute` overflowed), faults of their own apart from the
// stack checks.
const Where kScriptThreads[] = {kThreads[0]};

TEST(WindowsScriptStack, RecursionInsideNestedExpressionsOverflowsAsAScriptError) {
    const int nesting = 190;  // close to what the parser takes
    const struct {
        const char* what;
        std::wstring body;
    } shapes[] = {
        {"sums", repeated(L"(1 + ", nesting) + L"f (x - 1)" + repeated(L")", nesting)},
        {"function arguments",
         repeated(L"abs (", nesting) + L"f (x - 1)" + repeated(L")", nesting)},
        {"parse at every level", L"execute (\"(local x = \" + (x as string) + \"; " +
                                     repeated(L"(1 + ", nesting) + L"f (x - 1)" +
                                     repeated(L")", nesting) + L")\")"},
    };
    for (const Where& t : kScriptThreads) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(t.what) + ", " + shape.what);
            ScriptRun run;
            t.run([&] {
                run = run_script(L"global f\nfn f x = if x <= 0 then 0 else " + shape.body +
                                 L"\ntry (f 5000) catch (getCurrentException())");
            });
            const std::wstring refused = L"-- Syntax error: Expression nested too deeply";
            if (t.may_refuse && run.result.find(refused) == 1) {
                continue;
            }
            EXPECT_EQ(narrow(run.error.substr(0, 300)), "");
            EXPECT_EQ(narrow(run.result),
                      "\"-- Call stack overflow: calls nested too deeply (a recursion that does "
                      "not end?)\"");
        }
    }
}

// A recursion that checks the deep stack at every level, with a frame of some size.
int Descend(int depth) {
    volatile char frame[512] = {};
    dotnet::check_deep_stack(L"The descent");
    return depth == 0 ? frame[0] : Descend(depth - 1) + frame[1];
}

TEST(WindowsScriptStack, DeepStackWorkMovesToTheLargeStackWhereItsFloorIsMeasured) {
    for (const Where& t : kThreads) {
        SCOPED_TRACE(t.what);
        t.run([] {
            // 100,000 levels of more than half a kilobyte are far more than the caller's stack
            // holds: they finish on the large stack, whose floor must lie at its real bottom
            // (a floor measured from anywhere else, such as address 0, stops them at once).
            int result = -1;
            EXPECT_NO_THROW(dotnet::with_stack_for(
                10, [&] { result = Descend(100000); }, true));
            EXPECT_EQ(result, 0);
        });
    }
}

}  // namespace
