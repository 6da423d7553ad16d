// `callbacks`: scripts a tool asks the host to run when something happens in the session (a
// file opened, the selection changed). They are kept by event and id, listed by `show`, taken
// out by `removeScripts`, and run by `broadcastCallback`, which scripts use to announce their
// own events. The session of `kaleidra script` opens no file and selects nothing while a
// script runs, so none of the host's own events come; a tool that only registers its
// callbacks therefore loads and ends as it does in the host.
#include <algorithm>
#include <string>
#include <vector>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/FunctionGroup.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/PrintedText.h"
#include "host/maxscript/StackRoot.h"
#include "host/maxscript/TextStreams.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

struct Callback {
    Value* event;   // a name
    Value* script;  // a string to execute, or a function of no arguments
    Value* id;      // a name, or undefined
    bool persistent;
};

class CallbackTable : public FunctionGroup {
public:
    CallbackTable() : FunctionGroup(L"callbacks") {}
    std::vector<Callback> entries;

    void gc_trace() override {
        FunctionGroup::gc_trace();
        for (const Callback& c : entries) {
            mark(c.event);
            mark(c.script);
            mark(c.id);
        }
    }
};

CallbackTable* table = nullptr;

Value* event_arg(Value* v, const MCHAR* fn_name) {
    if (!is_name(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs an event name, got: ", v);
    }
    return v;
}

// `callbacks.addScript #event "script" id:#tool persistent:false` (or a function for the
// script): OK.
Value* add_script_cf(Value** args, int count) {
    positional(L"callbacks.addScript", args, count, 2);
    Value* event = event_arg(args[0], L"callbacks.addScript");
    Value* script = args[1];
    if (!is_string(script) && !is_function(script)) {
        throw RuntimeError(L"callbacks.addScript needs a script string or a function, got: ",
                           script);
    }
    Value* id = key_arg(args, count, Name::intern(L"id"));
    if (id != &unsupplied && !is_name(id)) {
        throw RuntimeError(L"callbacks.addScript needs a name for id:, got: ", id);
    }
    const bool persistent = bool_key_arg(args, count, L"persistent", false, L"callbacks.addScript");
    table->entries.push_back({event, script, id == &unsupplied ? &undefined : id, persistent});
    return &ok;
}

// `callbacks.removeScripts [#event] [id:#tool]`: takes out what matches both; with neither
// given, everything.
Value* remove_scripts_cf(Value** args, int count) {
    const int n = positional(L"callbacks.removeScripts", args, count, 0, 1);
    Value* event = n == 1 ? event_arg(args[0], L"callbacks.removeScripts") : nullptr;
    Value* id = key_arg(args, count, Name::intern(L"id"));
    auto& entries = table->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Callback& c) {
                                     return (!event || c.event == event) &&
                                            (id == &unsupplied || c.id == id);
                                 }),
                  entries.end());
    return &ok;
}

// `callbacks.show()`: one line per script, as the host lists them.
Value* show_cf(Value** args, int count) {
    positional(L"callbacks.show", args, count, 0);
    std::wstring lines;
    for (const Callback& c : table->entries) {
        lines += printed_value(c.event) + L": " + printed_value(c.script);
        if (c.id != &undefined) {
            lines += L" id:" + printed_value(c.id);
        }
        lines += c.persistent ? L" persistent:true\n" : L" persistent:false\n";
    }
    write_to(key_arg(args, count, Name::intern(L"to")), lines, L"callbacks.show");
    return &ok;
}

// `callbacks.broadcastCallback #event`: runs the scripts registered for the event, in the
// order they were added. A script that adds or removes callbacks while it runs changes only
// later broadcasts.
Value* broadcast_cf(Value** args, int count) {
    positional(L"callbacks.broadcastCallback", args, count, 1);
    Value* event = event_arg(args[0], L"callbacks.broadcastCallback");
    std::vector<Value*> scripts;
    for (const Callback& c : table->entries) {
        if (c.event == event) {
            scripts.push_back(c.script);
        }
    }
    auto* held = new Array;
    StackRoot keep(held);
    held->data = scripts;
    for (Value* script : held->data) {
        if (is_string(script)) {
            execute_script_text(static_cast<String*>(script)->text, L"callback");
        } else {
            script->apply(nullptr, 0);
        }
    }
    return &ok;
}

// The parameter of the event being run: the host's own events carry one; a broadcast from a
// script has none.
Value* notification_param_cf(Value** args, int count) {
    positional(L"callbacks.notificationParam", args, count, 0);
    return &undefined;
}

}  // namespace

void define_callback_builtins() {
    table = new CallbackTable;
    define_constant(L"callbacks", table);
    table->add_function(L"addScript", add_script_cf);
    table->add_function(L"removeScripts", remove_scripts_cf);
    table->add_function(L"show", show_cf);
    table->add_function(L"broadcastCallback", broadcast_cf);
    table->add_function(L"notificationParam", notification_param_cf);
}

}  // namespace mxs::detail
