// Calls of compiled code: frames on the thread's value stack, argument binding, the call depth
// limit, interrupt checks and error positions.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/maxscript/Code.h"
#include "host/maxscript/Collector.h"
#include "host/maxscript/CurrentException.h"
#include "host/maxscript/NativeStack.h"
#include "host/maxscript/Nodes.h"
#include "host/maxscript/ScriptCalls.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

Frame::Frame(MAXScript_TLS* state, Value** frame_slots, FunctionCode* running, Value* self_value,
             Value* context)
    : tls(state),
      slots(frame_slots),
      self(self_value),
      code(running),
      info{static_cast<CallFrame*>(state->current_frame),
           running->name,
           SourceLocation{},
           state->stack_top,
           self_value,
           context} {}

namespace {

// Calls deeper than this raise the host's stack-overflow exception instead of exhausting the
// native stack.
constexpr int kMaxCallDepth = 1000;
// Slots kept free above the deepest frame for native code that roots values briefly.
constexpr std::size_t kSpareSlots = 256;

struct HandledError {
    std::exception_ptr error;
    std::wstring message;
};
thread_local std::vector<HandledError> handled_errors;

// Leaves the frame however the call ends.
class ActiveCall {
public:
    ActiveCall(MAXScript_TLS* state, Frame& f, std::size_t base)
        : tls(state), caller(state->current_frame), stack_size(base) {
        tls->current_frame = &f.info;
        ++tls->call_depth;
    }
    ~ActiveCall() {
        tls->current_frame = caller;
        tls->stack_top = stack_size;
        --tls->call_depth;
    }
    ActiveCall(const ActiveCall&) = delete;
    ActiveCall& operator=(const ActiveCall&) = delete;

private:
    MAXScript_TLS* tls;
    void* caller;
    std::size_t stack_size;
};

}  // namespace

ValueMetaClass class_tag_FunctionCode(L"CompiledCode");

FunctionCode::FunctionCode() : Value(&class_tag_FunctionCode) {}

void FunctionCode::gc_trace() {
    mark(name);
    for (Value* k : keyword_names) {
        mark(k);
    }
    for (Value* c : constants) {
        mark(c);
    }
}

namespace {

// A request for the host's poll, apart from the interrupt bits; see request_script_poll.
constexpr int kPollRequested = 0x40000000;
// A stop that every safe point raises again until it is cleared; see stop_scripts_for_good.
constexpr int kStopHeld = 0x20000000;

std::function<void()>& PollHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void reach_safe_point(MAXScript_TLS* tls) {
    if (MAXScript_signals.load(std::memory_order_relaxed) & kPollRequested) {
        MAXScript_signals.fetch_and(~kPollRequested);
        if (PollHandler()) {
            PollHandler()();
        }
    }
    const int signals = MAXScript_signals.load(std::memory_order_relaxed);
    if (signals & kStopHeld) {
        throw SignalException();
    }
    if (signals != 0) {
        MAXScript_signals = 0;
        throw SignalException();
    }
    if (tls->steps_limited && tls->steps_left-- == 0) {
        tls->steps_left = 0;  // stays exhausted until a new limit is set
        throw SignalException();
    }
    Collector::collect_if_due();
}

void note_error_position(MAXScriptException& e, const Node& n, Frame& f) {
    if (e.location.line != 0 || e.transfers_control()) {
        return;
    }
    e.location = n.location;
    f.info.location = n.location;
    e.CaptureMXSCallstack();
    MAXScript_TLS* tls = f.tls;
    tls->source_file = e.location.source;
    tls->source_line = e.location.line;
    tls->source_column = e.location.column;
}

namespace {

// A mapped function called with an array first: one call per element (read afresh each turn,
// so that the body may change the array), the other arguments unchanged. The elements are
// rooted by the array, which the caller holds.
Value* run_mapped(FunctionCode* code, Value* function, Value** args, int count, Value* self,
                  MAXScript_TLS* tls) {
    auto* items = static_cast<Array*>(args[0]);
    std::vector<Value*> each(args, args + count);
    for (std::size_t i = 0; i < items->data.size(); ++i) {
        each[0] = items->data[i];
        run_code(code, function, each.data(), count, self, tls);
    }
    return &ok;
}

}  // namespace

namespace {

[[noreturn, gnu::noinline]] void overflow_call_stack() {
    throw CallStackOverflowException();
}

[[noreturn, gnu::noinline]] void overflow_value_stack(const FunctionCode* code,
                                                      MAXScript_TLS* tls) {
    throw CallStackOverflowException(
        L"too many locals: the active calls need " +
        std::to_wstring(tls->stack_top + static_cast<std::size_t>(code->slot_count)) +
        L" slots for their locals and temporaries, more than the " +
        std::to_wstring(tls->value_stack.size() - kSpareSlots) + L" a thread has");
}

// Claims `code`'s slots on the thread's value stack; raises the host's stack overflow when the
// calls are too deep (by count, or on the thread's real stack) or their slots do not fit.
[[gnu::always_inline]] inline Value** claim_slots(const FunctionCode* code, MAXScript_TLS* tls) {
    const std::size_t base = tls->stack_top;
    const auto slots = static_cast<std::size_t>(code->slot_count);
    if (tls->call_depth >= kMaxCallDepth || below_stack_floor(tls->native_stack_floor)) {
        overflow_call_stack();
    }
    if (base + slots + kSpareSlots > tls->value_stack.size()) {
        overflow_value_stack(code, tls);
    }
    return tls->value_stack.data() + base;
}

Value* context_of(Value* function) {
    return function && function->tag == &class_tag_MAXScriptFunction
               ? static_cast<MAXScriptFunction*>(function)->context
               : nullptr;
}

[[gnu::always_inline]] inline Value* run_body(FunctionCode* code, Frame& f) {
    try {
        return code->body->eval(f);
    } catch (FunctionReturn& r) {
        return r.return_result;
    } catch (MAXScriptException& e) {
        note_error_position(e, *code->body, f);
        throw;
    }
}

}  // namespace

Value* run_code(FunctionCode* code, Value* function, Value** args, int count, Value* self,
                MAXScript_TLS* tls) {
    if (!tls) {
        tls = get_MAXScript_TLS();
    }
    if (code->mapped && count > 0 && is_array(args[0]) && args[0] != &keyarg_marker) {
        return run_mapped(code, function, args, count, self, tls);
    }
    safe_point(tls);
    Frame f(tls, claim_slots(code, tls), code, self, context_of(function));
    std::fill_n(f.slots, code->slot_count, &undefined);
    ActiveCall active(tls, f, f.info.slot_base);
    tls->stack_top += static_cast<std::size_t>(code->slot_count);
    f.slots[0] = function ? function : code;

    const int positional = count_positional_args(args, count);
    if (positional != code->positional_count) {
        StringStream name;
        if (code->name) {
            code->name->sprint(&name);
        }
        throw RuntimeError(L"Wrong number of arguments in call to " + name.text() + L"(): got " +
                           std::to_wstring(positional) + L", expected " +
                           std::to_wstring(code->positional_count));
    }
    for (int i = 0; i < positional; ++i) {
        f.slots[1 + i] = args[i];
    }
    const std::size_t first_keyword = 1 + static_cast<std::size_t>(positional);
    for (std::size_t k = 0; k < code->keyword_names.size(); ++k) {
        Value* given = key_arg(args, count, code->keyword_names[k]);
        if (given == &unsupplied && code->keyword_defaults[k]) {
            given = code->keyword_defaults[k]->eval(f);
        }
        f.slots[first_keyword + k] = given;
    }
    for (int slot : code->boxed_param_slots) {
        // Callers pass cells only for by-reference parameters.
        if (!is_cell(f.slots[slot])) {
            f.slots[slot] = new Cell(f.slots[slot]);
        }
    }
    return run_body(code, f);
}

Value* run_code_positional(FunctionCode* code, MAXScriptFunction* function, Value** args,
                           Value* self, MAXScript_TLS* tls) {
    safe_point(tls);
    Frame f(tls, claim_slots(code, tls), code, self, function->context);
    // The arguments sit in the caller's slots, below this frame.
    // Plain loops: a call has few arguments and slots, too few for memmove's set-up to pay.
    const int params = code->positional_count;
    f.slots[0] = function;
    for (int i = 0; i < params; ++i) {
        f.slots[1 + i] = args[i];
    }
    for (int i = 1 + params; i < code->slot_count; ++i) {
        f.slots[i] = &undefined;
    }
    ActiveCall active(tls, f, f.info.slot_base);
    tls->stack_top += static_cast<std::size_t>(code->slot_count);
    return run_body(code, f);
}

Value* call_script_function(MAXScriptFunction* fn, Value** args, int count, Value* self,
                            MAXScript_TLS* tls) {
    return run_code(static_cast<FunctionCode*>(fn->code), fn, args, count, self, tls);
}

HandlingException::HandlingException(std::exception_ptr error, const MAXScriptException& e) {
    std::wstring message = e.message;
    const std::wstring kind = e.kind();
    if (!kind.empty()) {
        message = L"-- " + kind + L": " + message;
    }
    handled_errors.push_back({std::move(error), std::move(message)});
}

HandlingException::~HandlingException() {
    handled_errors.pop_back();
}

std::wstring current_exception_message() {
    return handled_errors.empty() ? std::wstring() : handled_errors.back().message;
}

bool handling_exception() {
    return !handled_errors.empty();
}

void rethrow_current_exception() {
    if (handled_errors.empty()) {
        throw RuntimeError(L"throw() without arguments outside a catch handler");
    }
    std::rethrow_exception(handled_errors.back().error);
}

}  // namespace mxs::detail

void set_script_step_limit(std::uint64_t steps) {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    tls->steps_limited = steps != 0;
    tls->steps_left = steps;
}

void stop_scripts_for_good() {
    MAXScript_signals.fetch_or(mxs::detail::kStopHeld);
}

void clear_script_stop() {
    MAXScript_signals.fetch_and(~(mxs::detail::kStopHeld | MAXScript_interrupt));
}

void check_script_interrupt() {
    const int signals = MAXScript_signals.load(std::memory_order_relaxed);
    if (signals & mxs::detail::kStopHeld) {
        throw SignalException();
    }
    if (signals & MAXScript_interrupt) {
        MAXScript_signals.fetch_and(~MAXScript_interrupt);
        throw SignalException();
    }
}

bool script_interrupt_pending() {
    return (MAXScript_signals.load(std::memory_order_relaxed) &
            (mxs::detail::kStopHeld | MAXScript_interrupt)) != 0;
}

void request_script_poll() {
    MAXScript_signals.fetch_or(mxs::detail::kPollRequested);
}

void set_script_poll_handler(std::function<void()> handler) {
    mxs::detail::PollHandler() = std::move(handler);
}
