// Compiled script code: a tree of nodes per function, variables resolved to frame slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/maxscript/CallFrame.h"
#include "host/maxscript/Collector.h"
#include "host/maxscript/Numeric.h"
#include "maxscript/maxscript.h"

namespace mxs::detail {

class FunctionCode;

// One active call: its slots in the thread's value stack (slot 0 holds the running function,
// then the parameters, locals and temporaries), the structure instance of a member function,
// and the link for call stacks.
struct Frame {
    // Every member is set here once: a call is the interpreter's most frequent step, and a
    // zero-filled frame overwritten afterwards costs it a block fill.
    Frame(MAXScript_TLS* state, Value** frame_slots, FunctionCode* running, Value* self_value,
          Value* context);
    MAXScript_TLS* tls;  // the running thread's script state
    Value** slots;
    Value* self;
    FunctionCode* code;
    CallFrame info;
};

class Node {
public:
    explicit Node(SourceLocation at) : location(at) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual Value* eval(Frame& f) = 0;
    // Arithmetic nodes compute a number without allocating its value: they return null with
    // the number in `out`. Any other node returns its value, as eval does.
    virtual Value* eval_number(Frame& f, Number& out) {
        (void)out;
        return eval(f);
    }
    // The value as a condition (`if`, `while`, `and`, ...); comparisons answer without making
    // a boolean value first.
    virtual bool eval_truth(Frame& f);
    const SourceLocation location;
};

using NodePtr = std::unique_ptr<Node>;

// The code of one function (or of one top-level expression). Owns its nodes and keeps the
// values they refer to (literals, global cells, nested code) alive.
class FunctionCode : public Value {
public:
    FunctionCode();
    Value* name = nullptr;  // null for top-level code
    int positional_count = 0;
    std::vector<Value*> keyword_names;
    std::vector<NodePtr> keyword_defaults;  // null where a keyword has no default
    NodePtr body;
    int slot_count = 1;
    // Parameters that nested functions use or that are by reference (`&x`): wrapped into
    // cells when the call begins, unless the caller passed a reference's cell.
    std::vector<int> boxed_param_slots;
    std::vector<bool> by_ref_params;  // per positional parameter
    // A mapped function called with an array first runs once per element of it.
    bool mapped = false;
    std::vector<Value*> constants;
    void gc_trace() override;
    // Whether `count` positional arguments (no keywords) bind to the parameters one to one.
    bool takes_plainly(int count) const {
        return count == positional_count && !mapped && keyword_names.empty() &&
               boxed_param_slots.empty();
    }
};

// Runs `code` in a new frame. `function` is the running function value (kept in slot 0).
// `tls` is the thread's script state when the caller has it at hand.
Value* run_code(FunctionCode* code, Value* function, Value** args, int count, Value* self,
                MAXScript_TLS* tls = nullptr);

// The slow part of safe_point: stops the script or collects.
void reach_safe_point(MAXScript_TLS* tls);

// run_code for a call whose arguments code->takes_plainly.
Value* run_code_positional(FunctionCode* code, MAXScriptFunction* function, Value** args,
                           Value* self, MAXScript_TLS* tls);

// Checked at every loop turn and call: interrupt requests, step limits and due collections.
// Inline, since nearly always there is nothing to do.
inline void safe_point(MAXScript_TLS* tls) {
    if (MAXScript_signals.load(std::memory_order_relaxed) != 0 || tls->steps_limited ||
        Collector::collection_due()) {
        reach_safe_point(tls);
    }
}

// Fills in the position and call stack of an error raised inside `f` at `n`.
void note_error_position(MAXScriptException& e, const Node& n, Frame& f);

}  // namespace mxs::detail
