// The runtime surface native code uses: globals and their cells, applying functions, running
// script text, error reports, nested evaluation, interrupts and the call depth limit.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/script_test_support.h"

namespace {

// Looks a global function up the way native callers do: through its cell(s).
Value* global_function(const wchar_t* name) {
    Value* v = globals->get(Name::intern(name));
    while (v && is_globalthunk(v)) {
        v = static_cast<GlobalThunk*>(v)->cell;
    }
    while (v && is_constglobalthunk(v)) {
        v = static_cast<GlobalThunk*>(v)->cell;
    }
    return v;
}

std::wstring printed(Value* v) {
    StringStream s;
    v->sprin1(&s);
    return s.text();
}

class Runtime : public ::testing::Test {
protected:
    void SetUp() override {
        init_MAXScript();
        clear_script_error_log();
    }
};

TEST_F(Runtime, NamesAreInternedWithoutRegardToCase) {
    Value* first = Name::intern(L"MyWindow");
    EXPECT_EQ(Name::intern(L"mywindow"), first);
    EXPECT_EQ(Name::find_intern(L"MYWINDOW"), Name::intern(L"MyWindow"));
    EXPECT_EQ(Name::find_intern(L"never interned anywhere"), nullptr);
    EXPECT_EQ(printed(Name::intern(L"mywindow")), L"#MyWindow");
}

TEST_F(Runtime, ScriptFunctionsAreGlobalCellsAndCanBeApplied) {
    ASSERT_EQ(ExecuteMAXScriptScript(L"fn greet who = \"hi \" + who",
                                     MAXScript::ScriptSource::NonEmbedded, TRUE),
              TRUE);
    Value* entry = globals->get(Name::intern(L"GREET"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->tag, INTERNAL_GLOBAL_THUNK_TAG);
    Value* fn = global_function(L"greet");
    ASSERT_NE(fn, nullptr);
    one_value_local(arg);
    MXS_Exit_ValueLocal_Scope scope;
    vl.arg = new String(L"bob");
    EXPECT_EQ(printed(fn->apply(&vl.arg, 1)), L"\"hi bob\"");
}

TEST_F(Runtime, BuiltinsAreConstantGlobalCells) {
    Value* entry = globals->get(Name::intern(L"print"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(is_constglobalthunk(entry));
    EXPECT_EQ(entry->tag, INTERNAL_CONST_GLOBAL_THUNK_TAG);
}

TEST_F(Runtime, UnknownGlobalHasNoValue) {
    run_script(L"fn readsMissing = neverDefinedAnywhere");
    EXPECT_EQ(global_function(L"neverDefinedAnywhere"), nullptr);
}

// What one script leaves in the globals is gone for the next: its new globals, and what it
// assigned to a built-in or to an older global, even when a collection ran in between.
TEST_F(Runtime, GlobalsSnapshotPutsTheGlobalsBack) {
    ASSERT_EQ(run_script(L"global olderGlobal = #(\"old\")").error, L"");
    const ScriptGlobalsSnapshot before;
    const ScriptRun run = run_script(
        L"olderGlobal = 5; length = 3; global madeLater = 1\n"
        L"fn madeLaterFn = 2\n#(olderGlobal, length, madeLater)");
    ASSERT_EQ(run.result, L"#(5, 3, 1)");
    Collectable::gc();
    before.restore();
    EXPECT_EQ(globals->get(Name::intern(L"madeLater")), nullptr);
    EXPECT_EQ(globals->get(Name::intern(L"madeLaterFn")), nullptr);
    Collectable::gc();
    EXPECT_EQ(run_script(L"#(olderGlobal, length [3,4,0], madeLater, madeLaterFn)").result,
              L"#(#(\"old\"), 5.0, undefined, undefined)");
}

TEST_F(Runtime, QuietErrorsAreLoggedOnceAndReportFailure) {
    EXPECT_EQ(ExecuteMAXScriptScript(L"x = 1\ny = x +", MAXScript::ScriptSource::NonEmbedded, TRUE,
                                     nullptr, TRUE),
              FALSE);
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_NE(script_error_log()[0].find(L"Syntax error"), std::wstring::npos);
    EXPECT_NE(script_error_log()[0].find(L"line 2"), std::wstring::npos);

    EXPECT_EQ(ExecuteMAXScriptScript(L"1 / 0", MAXScript::ScriptSource::NonEmbedded, TRUE, nullptr,
                                     FALSE),
              FALSE);
    EXPECT_EQ(script_error_log().size(), 1u);  // not logged when asked not to
}

TEST_F(Runtime, ErrorPositionIsKeptUntilCleared) {
    EXPECT_THROW(execute_script_text(L"x = 1\n\nx.nothing", L"pos.ms"), RuntimeError);
    MAXScript_TLS* tls = get_MAXScript_TLS();
    EXPECT_EQ(tls->source_file, L"pos.ms");
    EXPECT_EQ(tls->source_line, 3);
    clear_error_source_data();
    EXPECT_EQ(tls->source_file, L"");
    EXPECT_EQ(tls->source_line, 0);
}

TEST_F(Runtime, LoudErrorsAreRaised) {
    EXPECT_THROW(ExecuteMAXScriptScript(L"#(1)[0]", MAXScript::ScriptSource::Dynamic),
                 RuntimeError);
    EXPECT_TRUE(script_error_log().empty());
}

TEST_F(Runtime, ProcessMAXScriptExceptionLogsWithTheLabel) {
    RuntimeError e(L"Unknown property: \"fileName\" in ", &undefined);
    ProcessMAXScriptException(e, L"Kaleid BitmapList", true, false, true, false);
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_EQ(script_error_log()[0],
              L"Kaleid BitmapList\n-- Runtime error: Unknown property: \"fileName\" in undefined");
}

// A host with windows takes each report once, label and text apart, instead of standard error;
// the log keeps it as before, and taking the presenter away gives standard error back.
TEST_F(Runtime, AnInstalledPresenterShowsEachReportOnceInsteadOfStandardError) {
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    const ScriptReportPresenter before = set_script_report_presenter(
        [&shown](const std::wstring& label, const std::wstring& report) {
            shown.emplace_back(label, report);
        });
    EXPECT_FALSE(before) << "nothing is installed outside a window";
    testing::internal::CaptureStderr();
    RuntimeError e(L"Unknown property: \"fileName\" in ", &undefined);
    ProcessMAXScriptException(e, L"Kaleid BitmapList", true, false, true, false);
    ExecuteMAXScriptScript(L"1 +", MAXScript::ScriptSource::Dynamic, TRUE, nullptr, TRUE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, L"Kaleid BitmapList");
    EXPECT_EQ(shown[0].second, L"-- Runtime error: Unknown property: \"fileName\" in undefined");
    EXPECT_EQ(shown[1].first, L"MAXScript");
    EXPECT_EQ(shown[1].second.rfind(L"-- Syntax error", 0), 0u);
    EXPECT_EQ(script_error_log().size(), 2u);

    set_script_report_presenter(nullptr);
    testing::internal::CaptureStderr();
    ProcessMAXScriptException(e, L"Kaleid BitmapList", true, false, true, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kaleid BitmapList\n-- Runtime error: Unknown property: \"fileName\" in undefined\n");
    EXPECT_EQ(shown.size(), 2u);
}

// Native code learns how many arguments a script function takes (the .NET bridge passes an
// event handler only the arguments it declares); anything else answers -1.
TEST_F(Runtime, ScriptFunctionArityCountsPositionalParameters) {
    ASSERT_EQ(run_script(L"fn none = 0\n"
                         L"fn two a b = a\n"
                         L"fn withKeywords a k: l:2 = a\n"
                         L"fn byReference &a b = a\n"
                         L"mapped fn each x = x\n"
                         L"ok")
                  .error,
              L"");
    const struct {
        const wchar_t* expression;
        int arity;
    } cases[] = {
        {L"none", 0}, {L"two", 2},    {L"withKeywords", 1}, {L"byReference", 2},
        {L"each", 1}, {L"print", -1}, {L"42", -1},          {L"#(two)", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(script_function_arity(execute_script_text(c.expression)), c.arity)
            << c.expression;
    }
}

// getSourceFileName() names the file only while a host says the text comes from one: text
// run without a file gives undefined, nested files name the innermost, and the outer file
// is named again once the inner one is done.
TEST_F(Runtime, SourceFileNameIsTheFileBeingRun) {
    EXPECT_EQ(run_script(L"getSourceFileName()").result, L"undefined");
    {
        ScopedScriptSourceFile outer(L"C:\\scripts\\outer.ms");
        EXPECT_EQ(run_script(L"getSourceFileName()").result, L"\"C:\\scripts\\outer.ms\"");
        {
            ScopedScriptSourceFile inner(L"inner.ms");
            EXPECT_EQ(run_script(L"getSourceFileName()").result, L"\"inner.ms\"");
        }
        EXPECT_EQ(run_script(L"getSourceFileName()").result, L"\"C:\\scripts\\outer.ms\"");
    }
    EXPECT_EQ(run_script(L"getSourceFileName()").result, L"undefined");
}

// Text written for scripts goes where `print` writes: the thread's stream first, then the one
// the host set.
TEST_F(Runtime, ScriptOutputPrefersTheThreadsStreamToTheHosts) {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    CharStream* previous = tls->current_stdout;
    StringStream host;
    StringStream thread;
    set_script_output(&host);
    tls->current_stdout = nullptr;
    write_script_output(L"to the host ");
    execute_script_text(L"print 1");
    tls->current_stdout = &thread;
    write_script_output(L"to the thread ");
    execute_script_text(L"print 2");
    tls->current_stdout = previous;
    set_script_output(nullptr);
    EXPECT_EQ(host.text(), L"to the host 1\n");
    EXPECT_EQ(thread.text(), L"to the thread 2\n");
}

TEST_F(Runtime, ThreadStateIsReachedThroughItsTlsIndex) {
    init_thread_locals();
    EXPECT_EQ(TlsGetValue(thread_locals_index), get_MAXScript_TLS());
}

// A native function that calls back into a script, as the host's native code does.
Value* call_back_cf(Value** args, int count) {
    check_arg_count(callBack, 1, count);
    ScopedMaxScriptEvaluationContext context;
    MAXScript_TLS* _tls = context.Get_TLS();
    three_value_locals_tls(name, fn, result);
    MXS_Exit_ValueLocal_Scope scope(true, _tls);
    Value* outcome = &undefined;
    try {
        ScopedSaveCurrentFrames saved(_tls);
        vl.fn = args[0];
        Value* arg = Integer::intern(20);
        vl.result = vl.fn->apply(&arg, 1);
        outcome = vl.result;
    } catch (MAXScriptException& e) {
        ProcessMAXScriptException(e, L"callBack", false, false, true, false);
    }
    return outcome;
}

TEST_F(Runtime, NestedEvaluationLeavesTheOuterStateAsItFoundIt) {
    Value* key = Name::intern(L"callBack");
    globals->put(key, new GlobalThunk(key, new Primitive(L"callBack", call_back_cf)));
    MAXScript_TLS* tls = get_MAXScript_TLS();
    const std::size_t stack_before = tls->stack_top;
    const ScriptRun run = run_script(
        L"fn inner x = x + 1\n"
        L"fn failing x = #(1)[0]\n"
        L"fn outer = (local a = 1; local b = callBack inner; local c = callBack failing; "
        L"#(a, b, c))\n"
        L"outer()");
    EXPECT_EQ(run.error, L"");
    EXPECT_EQ(run.result, L"#(1, 21, undefined)");
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_NE(script_error_log()[0].find(L"called from failing()"), std::wstring::npos);
    EXPECT_EQ(tls->stack_top, stack_before);
    EXPECT_EQ(tls->current_frame, nullptr);
    EXPECT_EQ(tls->current_locals_frame, nullptr);
}

// The native-to-script call as the plug-in's bridge makes it: evaluation context, value slots
// linked through the TLS index, saved frames, lookup through the global cells, a kept result.
Value* call_like_the_bridge(const wchar_t* fn_name, Value* arg, bool keep_result) {
    ScopedMaxScriptEvaluationContext context(true, nullptr);
    init_thread_locals();
    push_alloc_frame();
    auto* _tls = static_cast<MAXScript_TLS*>(TlsGetValue(thread_locals_index));
    three_value_locals_tls(name, fn, result);
    MXS_Exit_ValueLocal_Scope scope(true, nullptr);
    try {
        ScopedSaveCurrentFrames saved(_tls);
        vl.name = Name::intern(fn_name);
        vl.fn = globals->get(vl.name);
        while (vl.fn && vl.fn->tag == INTERNAL_GLOBAL_THUNK_TAG) {
            vl.fn = static_cast<GlobalThunk*>(vl.fn)->cell;
        }
        while (vl.fn && vl.fn->tag == INTERNAL_CONST_GLOBAL_THUNK_TAG) {
            vl.fn = static_cast<ConstGlobalThunk*>(vl.fn)->cell;
        }
        if (vl.fn) {
            vl.result = vl.fn->apply(&arg, 1, nullptr);
        }
    } catch (MAXScriptException& e) {
        ProcessMAXScriptException(e, L"Kaleid BitmapList", true, false, true, false);
        vl.result = nullptr;
    }
    Value* kept = keep_result && vl.result ? vl.result->make_heap_permanent() : nullptr;
    pop_alloc_frame();
    return kept;
}

TEST_F(Runtime, BridgeCallKeepsItsResultUntilReleased) {
    ASSERT_EQ(ExecuteMAXScriptScript(
                  L"struct Win (m_texture, m_rows = #())\n"
                  L"fn showIt tex = (w = Win m_texture:tex; append w.m_rows \"row\"; w)\n"
                  L"fn failIt tex = tex.nothing",
                  MAXScript::ScriptSource::NonEmbedded, TRUE),
              TRUE);
    Collectable::gc();
    const std::size_t before = live_value_count();
    Value* window = call_like_the_bridge(L"showIt", &undefined, true);
    ASSERT_NE(window, nullptr);
    Collectable::gc();
    EXPECT_EQ(printed(window), L"(Win m_texture:undefined m_rows:#(\"row\"))");
    EXPECT_GT(live_value_count(), before);
    window->make_collectable();
    Collectable::gc();
    EXPECT_EQ(live_value_count(), before);

    EXPECT_EQ(call_like_the_bridge(L"failIt", &undefined, true), nullptr);
    EXPECT_EQ(call_like_the_bridge(L"noSuchFunctionAnywhere", &undefined, true), nullptr);
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_EQ(
        script_error_log()[0].rfind(L"Kaleid BitmapList\n-- Runtime error: Unknown property", 0),
        0u);
    EXPECT_EQ(get_MAXScript_TLS()->current_locals_frame, nullptr);
    EXPECT_EQ(get_MAXScript_TLS()->alloc_frame_depth, 0);
}

TEST_F(Runtime, SignalsInterruptARunawayScript) {
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        MAXScript_signals = MAXScript_interrupt;
    });
    const ScriptRun run = run_script(L"while true do (try (x = 1) catch ())");
    stopper.join();
    EXPECT_NE(run.error.find(L"-- Interrupted: the script was stopped by an interrupt request"),
              std::wstring::npos)
        << run.error;
    EXPECT_EQ(MAXScript_signals.load(), 0);
    EXPECT_EQ(run_script(L"1 + 1").result, L"2");
}

// A time limit stops the script for good: a native caller that reports and swallows the
// script error of the function it called (as a .NET event does for its handlers) must not let
// the script run on, and a handler that loops must not keep it alive either.
TEST_F(Runtime, AHeldStopEndsTheScriptPastNativeCallersThatSwallowIt) {
    Value* key = Name::intern(L"callBack");
    globals->put(key, new GlobalThunk(key, new Primitive(L"callBack", call_back_cf)));
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop_scripts_for_good();
    });
    const ScriptRun run = run_script(
        L"fn spin x = while true do ()\n"
        L"callBack spin\n"
        L"while true do (callBack spin)");
    stopper.join();
    EXPECT_NE(run.error.find(L"-- Interrupted: the script was stopped by an interrupt request"),
              std::wstring::npos)
        << run.error;
    EXPECT_EQ(run_script(L"1 + 1").result, L"");
    clear_script_stop();
    EXPECT_EQ(MAXScript_signals.load(), 0);
    EXPECT_EQ(run_script(L"1 + 1").result, L"2");
}

// Native calls that walk long inputs look at the script's clock as they go: a pending
// interrupt stops them instead of letting them finish first.
TEST_F(Runtime, LongNativeLoopsStopAtAnInterrupt) {
    auto* text = new String(std::wstring(200000, L'a'));
    auto* numbers = new Array(0);
    for (int i = 0; i < 200000; ++i) {
        numbers->append(Integer::intern(i));
    }
    Value* pattern_key = Name::intern(L"pattern");
    Value* keyarg = &keyarg_marker;
    const struct {
        const char* what;
        const wchar_t* function;
        std::vector<Value*> args;
    } calls[] = {
        {"matchPattern, plain piece",
         L"matchPattern",
         {text, keyarg, pattern_key, new String(L"*aab*")}},
        {"matchPattern, piece with ?",
         L"matchPattern",
         {text, keyarg, pattern_key, new String(L"*a?b*")}},
        {"makeUniqueArray", L"makeUniqueArray", {numbers}},
        {"sort", L"sort", {numbers}},
        {"deepCopy", L"deepCopy", {numbers}},
        {"findItem", L"findItem", {numbers, Integer::intern(-1)}},
        {"findString", L"findString", {text, new String(L"aab")}},
        {"substituteString", L"substituteString", {text, new String(L"aab"), new String(L"b")}},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        std::vector<Value*> args = c.args;
        MAXScript_signals = MAXScript_interrupt;
        EXPECT_THROW(global_function(c.function)->apply(args.data(), static_cast<int>(args.size())),
                     SignalException);
        EXPECT_EQ(MAXScript_signals.load(), 0);
    }
    MAXScript_signals = 0;
}

TEST_F(Runtime, DeepRecursionRaisesStackOverflow) {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    const std::size_t stack_before = tls->stack_top;
    const ScriptRun run = run_script(L"fn down n = 1 + down (n + 1)\ndown 0");
    EXPECT_NE(run.error.find(L"-- Call stack overflow: calls nested too deeply"),
              std::wstring::npos)
        << run.error;
    EXPECT_EQ(tls->stack_top, stack_before);
    EXPECT_EQ(run_script(L"fn fact n = if n < 2 then 1 else n * fact (n - 1)\nfact 12").result,
              L"479001600");
}

}  // namespace
