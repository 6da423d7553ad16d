// Runs script text in the stand-in script runtime and captures what it prints.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

struct ScriptRun {
    std::wstring printed;  // output of print and format
    std::wstring result;   // printed form of the last expression's value
    std::wstring error;    // the error report, empty when the script ran
};

// `source_name` names the script in its error report.
inline ScriptRun run_script(const std::wstring& text,
                            const std::wstring& source_name = L"test.ms") {
    init_MAXScript();
    ScriptRun run;
    StringStream out;
    MAXScript_TLS* tls = get_MAXScript_TLS();
    CharStream* previous = tls->current_stdout;
    tls->current_stdout = &out;
    try {
        ScopedSaveCurrentFrames saved(tls);
        Value* v = execute_script_text(text, source_name);
        StringStream r;
        v->sprin1(&r);
        run.result = r.text();
    } catch (MAXScriptException& e) {
        StringStream report;
        e.sprin1(&report);
        run.error = report.text();
    }
    tls->current_stdout = previous;
    run.printed = out.text();
    return run;
}

// Runs text that must run without an error (a failure names the text) and returns the printed
// form of its last value.
inline std::wstring run_without_error(const std::wstring& text) {
    const ScriptRun r = run_script(text);
    EXPECT_EQ(ToUtf8(r.error), "") << ToUtf8(text);
    return r.result;
}
