#include "host/maxscript/Nodes.h"

#include <utility>

#include "host/maxscript/BitArrays.h"
#include "host/maxscript/Collector.h"
#include "host/maxscript/CurrentException.h"
#include "host/maxscript/Operators.h"
#include "host/maxscript/PrintedText.h"
#include "host/maxscript/ScriptCalls.h"
#include "host/maxscript/StructMembers.h"

namespace mxs::detail {

bool unboxed_arithmetic(ArithFn fn, ArithOp& kind) {
    if (fn == arith_add) {
        kind = ArithOp::Add;
    } else if (fn == arith_sub) {
        kind = ArithOp::Sub;
    } else if (fn == arith_mul) {
        kind = ArithOp::Mul;
    } else if (fn == arith_div) {
        kind = ArithOp::Div;
    } else {
        return false;
    }
    return true;
}

Constant::Constant(SourceLocation at, Value* v) : Node(at), value(v), is_number(unbox(v, number)) {}

ValueMetaClass class_tag_Cell(L"Cell");

Cell::Cell(Value* v) : Value(&class_tag_Cell), value(v) {}

bool is_cell(const Value* v) {
    return v->tag == &class_tag_Cell;
}

Value* CapturedGet::eval(Frame& f) {
    auto* cells = static_cast<Array*>(f.info.context);
    return static_cast<Cell*>(cells->data[static_cast<std::size_t>(index)])->value;
}

Value* SelfGet::eval(Frame& f) {
    return f.self ? f.self : &undefined;
}

Value* SelfMemberGet::eval(Frame& f) {
    const StructDef* def = is_struct(f.self) ? static_cast<Struct*>(f.self)->definition
                                             : static_cast<StructDef*>(f.self);
    if (def->members[static_cast<std::size_t>(member)].is_function) {
        return new StructMethod(f.self, member_function_of(f.self, member));
    }
    return member_field_of(f.self, member);
}

template <typename Current>
Value* Assign::operate(Frame& f, Current current) {
    // The value is evaluated before the current value is read, as `x += (x = 1; 2)` shows.
    if (!op) {
        return value->eval(f);
    }
    if (!op_unboxed) {
        Value* v = value->eval(f);
        return op(current(), v);
    }
    // Numbers on both sides: only the result is boxed. Allocation never collects, so an
    // operand boxed here needs no slot.
    Number r;
    Value* v = value->eval_number(f, r);
    Value* c = current();
    Number n;
    if ((!v || unbox(v, r)) && unbox(c, n)) {
        return box(arithmetic(op_kind, n, r));
    }
    return op(c, v ? v : box(r));
}

Value* Assign::eval(Frame& f) {
    switch (target) {
        case Target::Local: {
            Value* v = operate(f, [&] { return read_slot(f.slots[slot], boxed); });
            return write_slot(f.slots[slot], boxed, declares, v);
        }
        case Target::Captured: {
            auto cell = [&] {
                return static_cast<Cell*>(
                    static_cast<Array*>(f.info.context)->data[static_cast<std::size_t>(slot)]);
            };
            Value* v = operate(f, [&] { return cell()->value; });
            return cell()->value = v;
        }
        case Target::Global: {
            Value* v = operate(f, [&] { return thunk->eval(); });
            return thunk->cell = v;
        }
        case Target::SelfMember: {
            Value* v = operate(f, [&] { return member_field_of(f.self, member); });
            return member_field_of(f.self, member) = v;
        }
        case Target::Property: {
            f.slots[slot] = object->eval(f);
            Value* v = value->eval(f);
            if (op) {
                v = op(get_property(f.slots[slot], property, f.self), v);
            }
            return set_property(f.slots[slot], property, v, f.self);
        }
        case Target::Index: {
            f.slots[slot] = object->eval(f);
            f.slots[index_slot] = index->eval(f);
            Value* v = value->eval(f);
            if (op) {
                v = op(get_index(f.slots[slot], f.slots[index_slot]), v);
            }
            return set_index(f.slots[slot], f.slots[index_slot], v);
        }
    }
    return &undefined;
}

Value* GlobalDeclare::eval(Frame& f) {
    if (!thunk->cell) {
        thunk->cell = &undefined;
    }
    if (init) {
        thunk->cell = init->eval(f);
    }
    return thunk->cell;
}

Value* PropertyGet::eval(Frame& f) {
    return get_property(object->eval(f), property, f.self);
}

Value* IndexGet::eval(Frame& f) {
    f.slots[object_slot] = object->eval(f);
    Value* i = index->eval(f);
    return get_index(f.slots[object_slot], i);
}

// Inlined into eval: it is on the path of every call.
[[gnu::always_inline]] inline Value* Call::invoke(Frame& f, Value* fn, Value* self, Value** argv) {
    if (fn->tag == &class_tag_MAXScriptFunction) {
        auto* script_fn = static_cast<MAXScriptFunction*>(fn);
        auto* code = static_cast<FunctionCode*>(script_fn->code);
        if (keywords.empty() && code->takes_plainly(arg_count)) {
            return run_code_positional(code, script_fn, argv, self, f.tls);
        }
        return call_script_function(script_fn, argv, arg_count, self, f.tls);
    }
    try {
        return fn->apply(argv, arg_count);
    } catch (NotCallableError& e) {
        if (e.callee == fn && callee_name) {
            e.name_call(callee_name);
        }
        throw;
    }
}

Value* Call::eval(Frame& f) {
    Value** argv = f.slots + arg_base;
    std::size_t arg = args.size();  // the argument being evaluated, if any
    try {
        Value* fn = nullptr;
        if (global_callee) {
            fn = f.slots[callee_slot] = global_callee->read();
        } else if (kind != Callee::SelfMethod) {
            fn = f.slots[callee_slot] = callee->eval(f);
        }
        const std::size_t positional = args_positional();
        for (arg = 0; arg < positional; ++arg) {
            argv[arg] = args[arg]->eval(f);
        }
        if (!keywords.empty()) {
            argv[positional] = &keyarg_marker;
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                arg = positional + k;
                argv[positional + 1 + 2 * k] = keywords[k];
                argv[positional + 2 + 2 * k] = args[arg]->eval(f);
            }
        }
        arg = args.size();
        f.info.location = location;
        Value* self = nullptr;
        switch (kind) {
            case Callee::Value:
                break;
            case Callee::Method: {
                if (is_struct(fn)) {
                    auto* inst = static_cast<Struct*>(fn);
                    const int m = inst->definition->member_index(method);
                    if (m >= 0 &&
                        inst->definition->members[static_cast<std::size_t>(m)].is_function) {
                        check_member_access(inst->definition, m, f.self);
                        self = inst;
                        fn = inst->member_data[static_cast<std::size_t>(m)];
                        break;
                    }
                }
                if (is_structdef(fn)) {
                    auto* def = static_cast<StructDef*>(fn);
                    const int m = def->member_index(method);
                    if (m >= 0 && def->members[static_cast<std::size_t>(m)].is_function) {
                        check_member_access(def, m, f.self);
                        self = def;
                        fn = member_function_of(def, m);
                        break;
                    }
                }
                if (HostValue* host = as_host_value(fn); host && references.empty()) {
                    if (Value* result = host->call_method(method, argv, arg_count)) {
                        return result;  // fn stays in its slot for the call
                    }
                }
                fn = f.slots[callee_slot] = get_property(fn, method, f.self);
                break;
            }
            case Callee::SelfMethod:
                self = f.self;
                fn = member_function_of(f.self, member);
                break;
        }
        if (!references.empty()) {
            return invoke_with_references(f, fn, self, argv);
        }
        return invoke(f, fn, self, argv);
    } catch (MAXScriptException& e) {
        if (arg < args.size() && unbracketed[arg]) {
            note_error_position(e, *args[arg], f);
        }
        note_error_position(e, *this, f);
        throw;
    }
}

// A reference argument stays a cell only for a script function's by-reference parameter;
// anything else gets the plain value, and nothing is written back for it.
Value* Call::invoke_with_references(Frame& f, Value* fn, Value* self, Value** argv) {
    const FunctionCode* code =
        fn->tag == &class_tag_MAXScriptFunction
            ? static_cast<FunctionCode*>(static_cast<MAXScriptFunction*>(fn)->code)
            : nullptr;
    std::vector<bool> by_ref(references.size(), false);
    for (std::size_t r = 0; r < references.size(); ++r) {
        const std::size_t p = references[r].position;
        by_ref[r] = code && p < code->by_ref_params.size() && code->by_ref_params[p];
        if (!by_ref[r]) {
            argv[p] = static_cast<Cell*>(argv[p])->value;
        }
    }
    Value* result = invoke(f, fn, self, argv);
    f.slots[callee_slot] = result;  // kept while the values are written back
    for (std::size_t r = 0; r < references.size(); ++r) {
        if (by_ref[r]) {
            references[r].write_back->eval(f);
        }
    }
    return result;
}

namespace {

bool compared(Compare::Op op, int order, bool equal) {
    switch (op) {
        case Compare::Op::Eq:
            return equal;
        case Compare::Op::Ne:
            return !equal;
        case Compare::Op::Lt:
            return order < 0;
        case Compare::Op::Gt:
            return order > 0;
        case Compare::Op::Le:
            return order <= 0;
        case Compare::Op::Ge:
            return order >= 0;
    }
    return false;
}

// Integers have no NaN, so each operator is the plain comparison.
bool compared_integers(Compare::Op op, long long a, long long b) {
    switch (op) {
        case Compare::Op::Eq:
            return a == b;
        case Compare::Op::Ne:
            return a != b;
        case Compare::Op::Lt:
            return a < b;
        case Compare::Op::Gt:
            return a > b;
        case Compare::Op::Le:
            return a <= b;
        case Compare::Op::Ge:
            return a >= b;
    }
    return false;
}

}  // namespace

void Operand::set(Node* n) {
    node = n;
    local = dynamic_cast<const LocalGet*>(n);
    const auto* literal = dynamic_cast<const Constant*>(n);
    number = literal && literal->is_number ? literal : nullptr;
    call = dynamic_cast<Call*>(n);
}

Value* Operand::eval_call(Frame& f) const {
    return call->Call::eval(f);
}

Binary::Operation::Operation(ArithFn fn, NodePtr operand_node)
    : op(fn), operand(std::move(operand_node)), kind(ArithOp::Add) {
    unboxed = unboxed_arithmetic(fn, kind);
    read.set(operand.get());
}

Value* Binary::eval(Frame& f) {
    Number n;
    Value* v = eval_number(f, n);
    return v ? v : box(n);
}

Value* Binary::eval_number(Frame& f, Number& acc) {
    // While every operand is a number, the value so far stays unboxed: nothing to root and
    // nothing allocated until the end. The first operand that is not (a string, a point)
    // continues through values, from the number so far. `rest` is never empty.
    const Operation* o = rest.data();
    const Operation* const end = o + rest.size();
    Value* first_value = first_read.eval_number(f, acc);
    if (first_value && !unbox(first_value, acc)) {
        f.slots[left_slot] = first_value;
        return eval_boxed(f, o);
    }
    for (; o != end; ++o) {
        if (!o->unboxed) {
            f.slots[left_slot] = box(acc);
            return eval_boxed(f, o);
        }
        Number r;
        Value* operand = o->read.eval_number(f, r);
        if (operand && !unbox(operand, r)) {
            // Allocation never collects (only safe points do), so the operand needs no slot.
            f.slots[left_slot] = o->op(box(acc), operand);
            return eval_boxed(f, o + 1);
        }
        acc = arithmetic(o->kind, acc, r);
    }
    return nullptr;
}

Value* Binary::eval_boxed(Frame& f, const Operation* o) {
    // The value so far waits in its slot, where the collector sees it, while the next operand
    // is evaluated (the thread's value stack never moves).
    Value** left = f.slots + left_slot;
    for (const Operation* const end = rest.data() + rest.size(); o != end; ++o) {
        Value* r = o->operand->eval(f);
        *left = o->op(*left, r);
    }
    return *left;
}

bool Node::eval_truth(Frame& f) {
    return truth(eval(f));
}

bool Compare::eval_truth(Frame& f) {
    Number a;
    Number b;
    Value* l = left_read.eval_number(f, a);
    const bool left_number = !l || unbox(l, a);
    if (l) {
        f.slots[left_slot] = l;  // kept while the right side is evaluated
    }
    Value* r = right_read.eval_number(f, b);
    if (left_number && (!r || unbox(r, b))) {
        if (a.kind != Number::Kind::Float && b.kind != Number::Kind::Float) {
            return compared_integers(op, a.integral, b.integral);
        }
        return compared(op, numbers_order(a, b), numbers_equal(a, b));
    }
    l = l ? f.slots[left_slot] : box(a);
    if (!r) {
        r = box(b);
    }
    switch (op) {
        case Op::Eq:
            return values_equal(l, r);
        case Op::Ne:
            return !values_equal(l, r);
        case Op::Lt:
            return values_compare(l, r, L"<") < 0;
        case Op::Gt:
            return values_compare(l, r, L">") > 0;
        case Op::Le:
            return values_compare(l, r, L"<=") <= 0;
        case Op::Ge:
            return values_compare(l, r, L">=") >= 0;
    }
    return false;
}

bool Logical::eval_truth(Frame& f) {
    bool result = and_op;
    for (const NodePtr& operand : operands) {
        result = operand->eval_truth(f);
        if (result != and_op) {
            break;
        }
    }
    return result;
}

Value* Negate::eval(Frame& f) {
    return arith_negate(operand->eval(f));
}

Value* AsNode::eval(Frame& f) {
    Value* v = value->eval(f);
    for (const NodePtr& target : targets) {
        f.slots[value_slot] = v;
        Value* cls = target->eval(f);
        v = convert_as(f.slots[value_slot], cls);
    }
    return v;
}

namespace {

// Runs the items of `s` before the last for their effects, then returns `last(item)` for the
// last; an error is placed at the item that raised it.
template <typename Last>
auto run_sequence(const Sequence& s, Frame& f, Last last) {
    const NodePtr* item = s.items.data();
    const NodePtr* const final_item = item + s.items.size() - 1;
    try {
        for (; item != final_item; ++item) {
            (*item)->eval(f);
        }
        return last(**item);
    } catch (MAXScriptException& e) {
        note_error_position(e, **item, f);
        throw;
    }
}

}  // namespace

Value* Sequence::eval(Frame& f) {
    return run_sequence(*this, f, [&](Node& n) { return n.eval(f); });
}

Value* Sequence::eval_number(Frame& f, Number& out) {
    return run_sequence(*this, f, [&](Node& n) { return n.eval_number(f, out); });
}

bool Sequence::eval_truth(Frame& f) {
    return run_sequence(*this, f, [&](Node& n) { return n.eval_truth(f); });
}

Value* If::eval(Frame& f) {
    for (const Clause& c : clauses) {
        if (c.condition->eval_truth(f)) {
            return c.then_branch->eval(f);
        }
    }
    return else_branch ? else_branch->eval(f) : &undefined;
}

Value* Path::eval(Frame& f) {
    Value* v = first->eval(f);
    for (const NodePtr& step : steps) {
        f.slots[slot] = v;
        v = step->eval(f);
    }
    return v;
}

Value* While::eval(Frame& f) {
    try {
        if (test_before) {
            while (condition->eval_truth(f)) {
                safe_point(f.tls);
                try {
                    body->eval(f);
                } catch (LoopContinue&) {
                }
            }
            return &undefined;
        }
        Value* result = &undefined;
        do {
            safe_point(f.tls);
            try {
                result = body->eval(f);
            } catch (LoopContinue&) {
            }
        } while (condition->eval_truth(f));
        return result;
    } catch (LoopExit& e) {
        return e.loop_result;
    }
}

namespace {

// One loop turn's tests and body, the loop variables set: `while` ends the loop (false is
// returned), `where` skips the body. `before_body` runs when the body is about to run. The
// body's value goes into the collect array.
template <typename BeforeBody>
bool loop_turn(Frame& f, Node* while_condition, Node* where, Node* body, bool collect,
               int result_slot, BeforeBody before_body) {
    safe_point(f.tls);
    if (while_condition && !while_condition->eval_truth(f)) {
        return false;
    }
    if (where && !where->eval_truth(f)) {
        return true;
    }
    before_body();
    try {
        Value* v = body->eval(f);
        if (collect) {
            static_cast<Array*>(f.slots[result_slot])->append(v);
        }
    } catch (LoopContinue&) {
    }
    return true;
}

// A turn of a loop that declares index variables: `index` is the turn's (0-based), `passed`
// counts the turns that passed `where`.
template <typename Loop>
bool indexed_loop_turn(Frame& f, const Loop& loop, std::size_t index, int& passed) {
    const LoopIndexes& x = loop.indexes;
    if (x.index_variable >= 0) {
        write_slot(f.slots[x.index_variable], x.index_boxed, true,
                   box_integer(static_cast<int>(index) + 1));
    }
    return loop_turn(f, loop.while_condition.get(), loop.where.get(), loop.body.get(), loop.collect,
                     loop.result_slot, [&] {
                         if (x.filtered_variable >= 0) {
                             write_slot(f.slots[x.filtered_variable], x.filtered_boxed, true,
                                        box_integer(++passed));
                         }
                     });
}

Value* loop_result(Frame& f, bool collect, int result_slot) {
    return collect ? f.slots[result_slot] : &ok;
}

}  // namespace

Value* ForTo::eval(Frame& f) {
    Value* start = f.slots[bound_slot] = from->eval(f);
    Value* end = f.slots[bound_slot + 1] = to->eval(f);
    Value* step = f.slots[bound_slot + 2] = by ? by->eval(f) : Integer::intern(1);
    for (Value* v : {start, end, step}) {
        if (!is_number(v)) {
            throw RuntimeError(L"For loop bounds must be numbers, got: ", v);
        }
    }
    if (collect) {
        f.slots[result_slot] = new Array(0);
    }
    try {
        if (is_integral(start) && is_integral(end) && is_integral(step)) {
            // The variable is an Integer64 when any bound is; the count stops before it would
            // wrap around.
            const bool wide = is_integer64(start) || is_integer64(end) || is_integer64(step);
            const long long last = integral_value(end);
            const long long inc = integral_value(step);
            if (inc == 0) {
                throw RuntimeError(L"For loop step must not be zero");
            }
            long long i = integral_value(start);
            if (!while_condition && !where && !collect && variable_unused && !indexes.declared()) {
                // The plain counted loop (`for i = 1 to n do ...` whose body ignores i): only
                // the safe point and the body each turn.
                for (; inc > 0 ? i <= last : i >= last;) {
                    safe_point(f.tls);
                    try {
                        body->eval(f);
                    } catch (LoopContinue&) {
                    }
                    if (__builtin_add_overflow(i, inc, &i)) {
                        break;
                    }
                }
            }
            int passed = 0;
            for (std::size_t turn = 0; inc > 0 ? i <= last : i >= last; ++turn) {
                if (!variable_unused) {
                    write_slot(f.slots[variable], variable_boxed, true,
                               wide ? Integer64::intern(i) : box_integer(static_cast<int>(i)));
                }
                if (!indexed_loop_turn(f, *this, turn, passed) ||
                    __builtin_add_overflow(i, inc, &i)) {
                    break;
                }
            }
        } else {
            const float last = end->to_float();
            const float inc = step->to_float();
            if (inc == 0.0f) {
                throw RuntimeError(L"For loop step must not be zero");
            }
            int passed = 0;
            std::size_t turn = 0;
            for (float x = start->to_float(); inc > 0 ? x <= last : x >= last; x += inc) {
                write_slot(f.slots[variable], variable_boxed, true, Float::intern(x));
                if (!indexed_loop_turn(f, *this, turn++, passed)) {
                    break;
                }
            }
        }
    } catch (LoopExit& e) {
        return e.loop_result ? e.loop_result : loop_result(f, collect, result_slot);
    }
    return loop_result(f, collect, result_slot);
}

Value* ForIn::eval(Frame& f) {
    Value* items = f.slots[collection_slot] = collection->eval(f);
    // A host list (a .NET array, a table parameter) is walked as it was when the loop began.
    if (HostValue* host = as_host_value(items)) {
        if (Array* copy = host->to_array()) {
            items = f.slots[collection_slot] = copy;
        }
    } else if (is_bitarray(items)) {
        items = f.slots[collection_slot] = bitarray_to_array(static_cast<BitArrayValue*>(items));
    }
    if (collect) {
        f.slots[result_slot] = new Array(0);
    }
    try {
        int passed = 0;
        // Sets the loop variables for element `i` (0-based) and runs the turn.
        auto turn = [&](std::size_t i, Value* element) {
            write_slot(f.slots[variable], variable_boxed, true, element);
            return indexed_loop_turn(f, *this, i, passed);
        };
        if (is_array(items)) {
            auto* array = static_cast<Array*>(items);
            for (std::size_t i = 0; i < array->data.size(); ++i) {
                if (!turn(i, array->data[i])) {
                    break;
                }
            }
        } else if (is_string(items) && !is_name(items)) {
            const std::wstring text = static_cast<String*>(items)->text;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (!turn(i, new String(std::wstring(1, text[i])))) {
                    break;
                }
            }
        } else {
            throw RuntimeError(L"for ... in needs a collection, got: ", items);
        }
    } catch (LoopExit& e) {
        return e.loop_result ? e.loop_result : loop_result(f, collect, result_slot);
    }
    return loop_result(f, collect, result_slot);
}

Value* Try::eval(Frame& f) {
    MAXScript_TLS* tls = f.tls;
    const std::size_t stack_size = tls->stack_top;
    ValueLocalsHeader* locals = tls->current_locals_frame;
    try {
        return body->eval(f);
    } catch (MAXScriptException& e) {
        if (e.transfers_control() || dynamic_cast<SignalException*>(&e)) {
            throw;
        }
        note_error_position(e, *body, f);
        // The frames of the calls that raised are gone; this frame is current again.
        tls->stack_top = stack_size;
        tls->current_locals_frame = locals;
        tls->current_frame = &f.info;
        HandlingException handling(std::current_exception(), e);
        return handler->eval(f);
    }
}

Value* Return::eval(Frame& f) {
    throw FunctionReturn(value ? value->eval(f) : &undefined);
}

Value* Exit::eval(Frame& f) {
    throw LoopExit(value ? value->eval(f) : nullptr);
}

Value* Throw::eval(Frame& f) {
    if (!value) {
        rethrow_current_exception();
    }
    Value* v = value->eval(f);
    if (is_string(v)) {
        throw UserThrownError(static_cast<String*>(v)->text);
    }
    throw UserThrownError(value_as_text(v));
}

Value* MakeFunction::eval(Frame& f) {
    if (captures.empty()) {
        return new MAXScriptFunction(name, code);
    }
    auto* cells = new Array(static_cast<int>(captures.size()));
    // No collection can happen before the function holds the cells: nothing here is a
    // safe point.
    for (const Capture& c : captures) {
        if (c.from_slot) {
            Value*& content = f.slots[c.index];
            if (!is_cell(content)) {
                content = new Cell(content);
            }
            cells->append(content);
        } else {
            cells->append(
                static_cast<Array*>(f.info.context)->data[static_cast<std::size_t>(c.index)]);
        }
    }
    return new MAXScriptFunction(name, code, cells);
}

Value* ArrayLiteral::eval(Frame& f) {
    auto* array = new Array(static_cast<int>(elements.size()));
    f.slots[array_slot] = array;
    for (const NodePtr& e : elements) {
        array->append(e->eval(f));
    }
    return array;
}

Value* Case::eval(Frame& f) {
    if (subject) {
        f.slots[subject_slot] = subject->eval(f);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) {
            continue;
        }
        Value* label = labels[i]->eval(f);
        const bool taken = subject ? values_equal(f.slots[subject_slot], label) : truth(label);
        if (taken) {
            return values[i]->eval(f);
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) {
            return values[i]->eval(f);
        }
    }
    return &undefined;
}

}  // namespace mxs::detail
