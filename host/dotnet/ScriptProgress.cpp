#include "host/dotnet/ScriptProgress.h"

#include "host/dotnet/DotNet.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

struct ProgressState {
    ProgressPresenter* presenter = nullptr;
    bool active = false;
    // Set by setProgressCancel; the host's own bar has no Cancel button.
    bool cancelled = false;
};

ProgressState& State() {
    static ProgressState state;
    return state;
}

void define_function(const MCHAR* name, primitive_fn fn) {
    Value* key = Name::intern(name);
    Value* v = new ::Primitive(name, fn);
    v->make_heap_static();
    globals->put(key, new ConstGlobalThunk(key, v));
}

void positional_count(const MCHAR* fn, Value** args, int count, int wanted) {
    const int n = count_positional_args(args, count);
    if (n != wanted) {
        check_arg_count_or_throw(fn, wanted, n);
    }
}

std::wstring text_of(const MCHAR* fn, Value* v) {
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(std::wstring(fn) + L" needs a string, got: ", v);
    }
    return static_cast<String*>(v)->text;
}

Value* progress_start_cf(Value** args, int count) {
    positional_count(L"progressStart", args, count, 1);
    const std::wstring caption = text_of(L"progressStart", args[0]);
    ProgressState& s = State();
    s.active = true;
    s.cancelled = false;
    if (s.presenter != nullptr) {
        s.presenter->started(caption);
    }
    return &true_value;
}

// True while the work should go on: false once it was cancelled.
Value* progress_update_cf(Value** args, int count) {
    positional_count(L"progressUpdate", args, count, 1);
    const double percent = args[0]->to_float();
    Value* step = key_arg(args, count, Name::intern(L"stepName"));
    const std::wstring stepName = step == &unsupplied ? L"" : text_of(L"stepName", step);
    ProgressState& s = State();
    if (s.active && s.presenter != nullptr) {
        s.presenter->updated(percent < 0.0 ? 0.0 : percent > 100.0 ? 100.0 : percent, stepName);
    }
    return s.cancelled ? &false_value : &true_value;
}

Value* progress_end_cf(Value** args, int count) {
    positional_count(L"progressEnd", args, count, 0);
    end_script_progress();
    return &ok;
}

Value* get_progress_cancel_cf(Value** args, int count) {
    positional_count(L"getProgressCancel", args, count, 0);
    return State().cancelled ? &true_value : &false_value;
}

Value* set_progress_cancel_cf(Value** args, int count) {
    positional_count(L"setProgressCancel", args, count, 1);
    State().cancelled = args[0]->to_bool() != FALSE;
    return &ok;
}

}  // namespace

void set_progress_presenter(ProgressPresenter* presenter) {
    State().presenter = presenter;
}

bool script_progress_active() {
    return State().active;
}

void end_script_progress() {
    ProgressState& s = State();
    if (!s.active) {
        return;
    }
    s.active = false;
    if (s.presenter != nullptr) {
        s.presenter->ended();
    }
}

void define_progress_functions() {
    define_function(L"progressStart", progress_start_cf);
    define_function(L"progressUpdate", progress_update_cf);
    define_function(L"progressEnd", progress_end_cf);
    define_function(L"getProgressCancel", get_progress_cancel_cf);
    define_function(L"setProgressCancel", set_progress_cancel_cf);
}

}  // namespace dotnet
