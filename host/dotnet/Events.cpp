#include "host/dotnet/Events.h"

#include <algorithm>

#include "host/dotnet/Conversions.h"
#include "host/dotnet/NetType.h"
#include "host/dotnet/ObjectGraph.h"
#include "host/dotnet/SystemTypes.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

const EventInfo& event_of(const Object& obj, const std::wstring& event) {
    const EventInfo* info = obj.type().find_event(event);
    if (!info) {
        throw RuntimeError(L"No event \"" + event + L"\" on type: " + obj.type().full_name());
    }
    return *info;
}

// A struct's member function named inside another one (`dotNet.addEventHandler b "Click"
// onApply` in a tool's struct) comes bound to its instance; it handles events as its function
// does.
bool is_handler(Value* fn) {
    return is_function(fn) || fn->tag == &class_tag_StructMethod;
}

Value* underlying_function(Value* fn) {
    return fn->tag == &class_tag_StructMethod ? static_cast<StructMethod*>(fn)->function : fn;
}

// Each naming of a member function binds it anew: handlers are the same when they call the same
// function on the same instance.
bool same_handler(Value* a, Value* b) {
    if (a->tag == &class_tag_StructMethod && b->tag == &class_tag_StructMethod) {
        const auto* x = static_cast<StructMethod*>(a);
        const auto* y = static_cast<StructMethod*>(b);
        return x->instance == y->instance && x->function == y->function;
    }
    return a == b;
}

// The number of positional parameters a handler takes; a native function gets both.
int parameter_count(Value* fn) {
    const int arity = script_function_arity(underlying_function(fn));
    return arity >= 0 ? arity : 2;
}

}  // namespace

void add_event_handler(Object& obj, const std::wstring& event, Value* fn) {
    const EventInfo& info = event_of(obj, event);
    if (!is_handler(fn)) {
        throw RuntimeError(
            L"dotNet.addEventHandler needs a function for event " + info.name + L", got: ", fn);
    }
    obj.handlers()[fold(info.name)].push_back(EventHandler{fn, current_epoch()});
    note_script_holder(&obj);
}

bool remove_event_handler(Object& obj, const std::wstring& event, Value* fn) {
    const EventInfo& info = event_of(obj, event);
    auto it = obj.handlers().find(fold(info.name));
    if (it == obj.handlers().end()) {
        return false;
    }
    auto& list = it->second;
    const std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [fn](const EventHandler& h) { return same_handler(h.function, fn); }),
               list.end());
    return list.size() != before;
}

void remove_all_event_handlers(Object& obj, const std::wstring& event) {
    if (event.empty()) {
        obj.handlers().clear();
        return;
    }
    obj.handlers().erase(fold(event_of(obj, event).name));
}

std::size_t handler_count(Object& obj, const std::wstring& event) {
    auto it = obj.handlers().find(fold(event_of(obj, event).name));
    return it == obj.handlers().end() ? 0 : it->second.size();
}

namespace {

EventScope& event_scope() {
    static EventScope scope;
    return scope;
}

}  // namespace

EventScope set_event_scope(EventScope scope) {
    EventScope previous = std::move(event_scope());
    event_scope() = std::move(scope);
    return previous;
}

int raise_event(Object& sender, const std::wstring& event, const ObjectRef& args) {
    const EventInfo& info = event_of(sender, event);
    auto it = sender.handlers().find(fold(info.name));
    if (it == sender.handlers().end()) {
        return 0;
    }
    // The handlers as they were when the event was raised; a handler may remove itself or
    // others, and a collection inside a handler must not free the ones still to run.
    HeldValues to_call;
    for (const EventHandler& h : it->second) {
        if (holds_live_value(sender, h.stored_epoch)) {
            to_call.values.push_back(h.function);
        }
    }
    ScopedMaxScriptEvaluationContext context;
    Pin keep_sender(sender.shared_from_this());
    Pin keep_args(args);
    two_value_locals(sender_value, args_value);
    MXS_Exit_ValueLocal_Scope scope;
    vl.sender_value = to_script(sender.shared_from_this());
    vl.args_value = args ? to_script(args) : &undefined;
    int failures = 0;
    const auto run_handlers = [&] {
        for (Value* fn : to_call.values) {
            Value* call_args[2] = {vl.sender_value, vl.args_value};
            const bool args_only = parameter_count(fn) == 1;
            try {
                ScopedSaveCurrentFrames saved;
                fn->apply(args_only ? call_args + 1 : call_args, args_only ? 1 : 2);
            } catch (MAXScriptException& e) {
                ++failures;
                ProcessMAXScriptException(e, L"MAXScript .NET event handler exception", false, true,
                                          true);
            }
        }
    };
    if (event_scope()) {
        event_scope()(run_handlers);
    } else {
        run_handlers();
    }
    context.ExitContext();
    return failures;
}

}  // namespace dotnet
