// The node kinds of compiled code. Temporaries live in frame slots chosen by the compiler, so
// everything a node holds while evaluating its children is visible to the collector.
#pragma once

#include <vector>

#include "host/maxscript/Code.h"
#include "host/maxscript/Operators.h"

namespace mxs::detail {

struct Constant : Node {
    Constant(SourceLocation at, Value* v);
    Value* eval(Frame&) override { return value; }
    // A number literal in arithmetic is used as it was unboxed at compile time.
    Value* eval_number(Frame&, Number& out) override {
        if (is_number) {
            out = number;
            return nullptr;
        }
        return value;
    }
    Value* value;
    Number number;
    bool is_number;
};

// A string literal: each evaluation is a new String sharing the literal's characters, so that
// changing a string in place (`append s "x"`, `s[1] = "Z"`) leaves the literal as written for
// its next evaluation. As an operand of arithmetic, which only reads it, the literal serves.
struct StringLiteral : Node {
    StringLiteral(SourceLocation at, String* s) : Node(at), literal(s) {}
    Value* eval(Frame&) override { return new String(literal->text); }
    Value* eval_number(Frame&, Number&) override { return literal; }
    String* literal;
};

// A variable that a nested function uses lives in a cell, shared by the frame and the
// function. The compiler learns that only when it meets the nested function, so nodes that
// read or write such a slot carry a flag it can set afterwards.
class Cell : public Value {
public:
    explicit Cell(Value* v);
    Value* value;
    void gc_trace() override { mark(value); }
};
bool is_cell(const Value* v);

inline Value* read_slot(Value* content, bool boxed) {
    return boxed && is_cell(content) ? static_cast<Cell*>(content)->value : content;
}
// Stores `v` into a slot; a declaration (`fresh`) starts a new cell.
inline Value* write_slot(Value*& content, bool boxed, bool fresh, Value* v) {
    if (!boxed) {
        return content = v;
    }
    if (!fresh && is_cell(content)) {
        return static_cast<Cell*>(content)->value = v;
    }
    content = new Cell(v);
    return v;
}

struct LocalGet : Node {
    LocalGet(SourceLocation at, int s) : Node(at), slot(s) {}
    Value* eval(Frame& f) override { return read_slot(f.slots[slot], boxed); }
    Value* eval_number(Frame& f, Number&) override { return read_slot(f.slots[slot], boxed); }
    int slot;
    bool boxed = false;
};

// A variable of an enclosing function, through the running function's captured cells.
struct CapturedGet : Node {
    CapturedGet(SourceLocation at, int i) : Node(at), index(i) {}
    Value* eval(Frame& f) override;
    int index;
};

struct GlobalGet : Node {
    GlobalGet(SourceLocation at, GlobalThunk* t) : Node(at), thunk(t) {}
    Value* eval(Frame&) override { return read(); }
    Value* read() const { return thunk->cell ? thunk->cell : &undefined; }
    GlobalThunk* thunk;
};

// A global whose value the runtime works out at each read (`localTime`): the thunk's eval.
struct SystemGlobalGet : Node {
    SystemGlobalGet(SourceLocation at, GlobalThunk* t) : Node(at), thunk(t) {}
    Value* eval(Frame&) override { return thunk->eval(); }
    GlobalThunk* thunk;
};

struct SelfGet : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
};

struct SelfMemberGet : Node {
    SelfMemberGet(SourceLocation at, int m) : Node(at), member(m) {}
    Value* eval(Frame& f) override;
    int member;
};

struct Call;

// An operand of arithmetic or a comparison, read without a virtual call when it is a variable,
// a number literal or a call (most are), else through its node's eval_number.
class Operand {
public:
    void set(Node* n);
    Value* eval_number(Frame& f, Number& out) const {
        if (number) {
            out = number->number;
            return nullptr;
        }
        if (local) {
            return read_slot(f.slots[local->slot], local->boxed);
        }
        if (call) {
            return eval_call(f);
        }
        return node->eval_number(f, out);
    }

private:
    Value* eval_call(Frame& f) const;  // Call::eval without a virtual dispatch
    Node* node = nullptr;
    const LocalGet* local = nullptr;
    const Constant* number = nullptr;
    Call* call = nullptr;
};

// Binary arithmetic used by operators and compound assignment.
using ArithFn = Value* (*)(Value*, Value*);

// Whether `fn` is one of `+ - * /`, which compute on unboxed numbers, and which one.
bool unboxed_arithmetic(ArithFn fn, ArithOp& kind);

// Where an assignment stores: a slot, a global cell, a member of `this`, a property or an
// element. `op` is null for `=`, or the arithmetic of `+=` and its kind.
struct Assign : Node {
    enum class Target { Local, Captured, Global, SelfMember, Property, Index };
    using Node::Node;
    Value* eval(Frame& f) override;
    Target target = Target::Local;
    int slot = 0;           // Local, Captured (the index); for Property/Index: the object's slot
    bool boxed = false;     // Local: the slot holds a cell
    bool declares = false;  // Local: a declaration, which starts a new cell
    GlobalThunk* thunk = nullptr;  // Global
    int member = 0;                // SelfMember
    Value* property = nullptr;     // Property
    NodePtr object;                // Property, Index
    NodePtr index;                 // Index
    int index_slot = 0;
    ArithFn op = nullptr;
    NodePtr value;
    // Sets `op` (null for `=`).
    void set_op(ArithFn fn) {
        op = fn;
        op_unboxed = fn && unboxed_arithmetic(fn, op_kind);
    }

private:
    // The value to store: `value`, or the current value `op` it.
    template <typename Current>
    Value* operate(Frame& f, Current current);
    bool op_unboxed = false;
    ArithOp op_kind = ArithOp::Add;
};

// `global g [= v]`: gives the cell a value (undefined) if it has none, then assigns.
struct GlobalDeclare : Node {
    GlobalDeclare(SourceLocation at, GlobalThunk* t) : Node(at), thunk(t) {}
    Value* eval(Frame& f) override;
    GlobalThunk* thunk;
    NodePtr init;
};

struct PropertyGet : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr object;
    Value* property = nullptr;
};

struct IndexGet : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr object;
    int object_slot = 0;
    NodePtr index;
};

// `&target` as a call argument: a cell holding the target's value. The call writes the cell's
// value back to the target when the function took the argument by reference.
struct MakeReference : Node {
    using Node::Node;
    Value* eval(Frame& f) override { return new Cell(read->eval(f)); }
    NodePtr read;
};

// The value in the cell of a reference argument.
struct ReferenceValue : Node {
    ReferenceValue(SourceLocation at, int s) : Node(at), slot(s) {}
    Value* eval(Frame& f) override { return static_cast<Cell*>(f.slots[slot])->value; }
    int slot;
};

// A call. Arguments are evaluated into consecutive slots starting at `arg_base`: the
// positional ones, then (when there are keywords) &keyarg_marker and name/value pairs.
struct Call : Node {
    enum class Callee { Value, Method, SelfMethod };
    using Node::Node;
    Value* eval(Frame& f) override;
    // An operand of arithmetic: straight to eval, without a second dispatch.
    Value* eval_number(Frame& f, Number&) override { return Call::eval(f); }
    Callee kind = Callee::Value;
    NodePtr callee;  // Value: the function; Method: the object
    int callee_slot = 0;
    Value* method = nullptr;       // Method: the property name
    Value* callee_name = nullptr;  // the name called through, for errors; null when none
    int member = 0;                // SelfMethod: the member index
    int arg_base = 0;
    int arg_count = 0;          // slots used, marker and names included
    std::vector<NodePtr> args;  // positional, then keyword values
    // Per argument: whether it was written `(expr)` and compiled as expr alone. Its errors are
    // still placed at expr, as the bracket block would have placed them.
    std::vector<bool> unbracketed;
    // The callee when it is a global variable (most calls), read without a virtual call.
    const GlobalGet* global_callee = nullptr;
    std::vector<Value*> keywords;
    // Reference arguments (`&v`): their position and the assignment that writes the value
    // back (from a ReferenceValue of the argument's slot).
    struct Reference {
        std::size_t position;
        NodePtr write_back;
    };
    std::vector<Reference> references;
    std::size_t args_positional() const { return args.size() - keywords.size(); }

private:
    Value* invoke(Frame& f, Value* fn, Value* self, Value** argv);
    Value* invoke_with_references(Frame& f, Value* fn, Value* self, Value** argv);
};

// `first op operand op operand ...`, from the left; the value so far waits in `left_slot`
// while the next operand is evaluated.
struct Binary : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    Value* eval_number(Frame& f, Number& out) override;
    struct Operation {
        Operation(ArithFn fn, NodePtr operand_node);
        ArithFn op;
        NodePtr operand;
        // `+ - * /` compute on unboxed numbers; `^` and the rest only through their values.
        bool unboxed;
        ArithOp kind;
        Operand read;  // the operand
    };
    NodePtr first;
    std::vector<Operation> rest;
    int left_slot = 0;
    // Called once `first` is set.
    void prepare() { first_read.set(first.get()); }

private:
    // The operations from `o` on, through their values, the value so far in the left slot.
    Value* eval_boxed(Frame& f, const Operation* o);
    Operand first_read;
};

struct Compare : Node {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge };
    Compare(SourceLocation at, Op o) : Node(at), op(o) {}
    Value* eval(Frame& f) override { return bool_result(eval_truth(f)); }
    bool eval_truth(Frame& f) override;
    Op op;
    NodePtr left, right;
    int left_slot = 0;
    // Called once `left` and `right` are set.
    void prepare() {
        left_read.set(left.get());
        right_read.set(right.get());
    }

private:
    Operand left_read, right_read;
};

// `a and b and ...` / `a or b or ...`: the operands in turn until one decides.
struct Logical : Node {
    Logical(SourceLocation at, bool is_and) : Node(at), and_op(is_and) {}
    Value* eval(Frame& f) override { return bool_result(eval_truth(f)); }
    bool eval_truth(Frame& f) override;
    bool and_op;
    std::vector<NodePtr> operands;
};

struct Not : Node {
    using Node::Node;
    Value* eval(Frame& f) override { return bool_result(!operand->eval_truth(f)); }
    bool eval_truth(Frame& f) override { return !operand->eval_truth(f); }
    NodePtr operand;
};

struct Negate : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr operand;
};

// `value as class as class ...`.
struct AsNode : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr value;
    std::vector<NodePtr> targets;
    int value_slot = 0;
};

// `(a; b; c)`: the value of the last item. `(n - 1)` as a call's argument or operand is one
// of these, so the last item is asked for a number or a truth value when the sequence is.
struct Sequence : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    Value* eval_number(Frame& f, Number& out) override;
    bool eval_truth(Frame& f) override;
    std::vector<NodePtr> items;  // never empty
};

// `if ... then ... else if ... then ... else ...`.
struct If : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    struct Clause {
        NodePtr condition, then_branch;
    };
    std::vector<Clause> clauses;
    NodePtr else_branch;
};

// `a.b[i].c()...`: each step reads the value before it from `slot` (through a LocalGet),
// so a long chain is a loop here rather than nodes nested as deep as it is long.
struct Path : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr first;
    std::vector<NodePtr> steps;
    int slot = 0;
};

struct While : Node {
    While(SourceLocation at, bool test_first) : Node(at), test_before(test_first) {}
    Value* eval(Frame& f) override;
    bool test_before;
    NodePtr condition, body;
};

// `for x, i, j ...`: the turn's 1-based index and its index among the turns that passed
// `where` (-1 when not declared).
struct LoopIndexes {
    int index_variable = -1;
    bool index_boxed = false;
    int filtered_variable = -1;
    bool filtered_boxed = false;
    bool declared() const { return index_variable >= 0 || filtered_variable >= 0; }
};

struct ForTo : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    int variable = 0;
    bool variable_boxed = false;
    LoopIndexes indexes;
    // Nothing in the loop reads or writes the variable: the turns make no value for it.
    bool variable_unused = false;
    NodePtr from, to, by, where, while_condition, body;
    int bound_slot = 0;   // keeps from/to/by alive while the others are evaluated
    int result_slot = 0;  // the array of a `collect` loop
    bool collect = false;
};

struct ForIn : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    int variable = 0;
    bool variable_boxed = false;
    LoopIndexes indexes;
    NodePtr collection, where, while_condition, body;
    int collection_slot = 0;
    int result_slot = 0;
    bool collect = false;
};

struct Try : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr body, handler;
};

struct Return : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr value;
};

struct Exit : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr value;
};

struct Continue : Node {
    using Node::Node;
    Value* eval(Frame&) override { throw LoopContinue(); }
};

struct Throw : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr value;
};

// `fn name ... = body`: makes a new function value from compiled code; `store` assigns it.
// Captured variables come from a slot of the defining frame (boxed on the way) or from the
// defining function's own captures.
struct MakeFunction : Node {
    MakeFunction(SourceLocation at, Value* fn_name, FunctionCode* fn_code)
        : Node(at), name(fn_name), code(fn_code) {}
    Value* eval(Frame& f) override;
    Value* name;
    FunctionCode* code;
    struct Capture {
        bool from_slot;
        int index;
    };
    std::vector<Capture> captures;
};

struct ArrayLiteral : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    std::vector<NodePtr> elements;
    int array_slot = 0;
};

struct Case : Node {
    using Node::Node;
    Value* eval(Frame& f) override;
    NodePtr subject;
    int subject_slot = 0;
    std::vector<NodePtr> labels;  // null = default
    std::vector<NodePtr> values;
};

}  // namespace mxs::detail
