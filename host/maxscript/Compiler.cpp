#include "host/maxscript/Compiler.h"

#include <unordered_map>

#include "host/maxscript/BitArrays.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/Contexts.h"
#include "host/maxscript/Nodes.h"
#include "host/maxscript/Operators.h"
#include "host/maxscript/SystemGlobals.h"

namespace mxs::detail {

namespace {

struct Binding {
    bool global = false;
    int slot = 0;
    GlobalThunk* thunk = nullptr;
    // Set when a nested function uses the variable: every node that reads or writes the slot
    // then works through a cell.
    bool boxed = false;
    bool parameter = false;
    std::vector<bool*> box_flags;

    void uses(bool* flag) {
        *flag = boxed;
        box_flags.push_back(flag);
    }
    void box() {
        boxed = true;
        for (bool* flag : box_flags) {
            *flag = true;
        }
    }
};

struct FunctionState {
    FunctionState* enclosing = nullptr;
    FunctionCode* code = nullptr;
    std::vector<std::unordered_map<std::wstring, Binding>> blocks;
    StructDef* self_struct = nullptr;
    bool in_function = false;
    bool can_capture = true;  // false for structure members, made once at compile time
    int loop_depth = 0;
    // How many nodes read or write each slot, so far; a loop variable nothing mentions needs no
    // value per turn.
    std::vector<int> slot_mentions;
    std::unordered_map<std::wstring, int> capture_index;
    std::vector<MakeFunction::Capture> captures;
};

class Compiler {
public:
    explicit Compiler(ScriptScope* script_scope) : scope(script_scope) {}

    FunctionCode* top_level(const ast::Node& expr) {
        FunctionState state;
        state.code = new FunctionCode();
        state.blocks.emplace_back();
        fn = &state;
        if (scope) {
            for (const auto& local : scope->locals) {
                Binding b;
                b.global = true;
                b.thunk = keep(local.second);
                state.blocks.back()[local.first] = b;
            }
        }
        state.code->body = compile(expr);
        fn = nullptr;
        return state.code;
    }

private:
    ScriptScope* scope;
    FunctionState* fn = nullptr;

    [[noreturn]] static void fail(const ast::Node& at, const std::wstring& msg) {
        throw CompileError(msg, at.at);
    }
    int new_slot() { return fn->code->slot_count++; }
    static void mention(FunctionState* state, int slot) {
        if (state->slot_mentions.size() <= static_cast<std::size_t>(slot)) {
            state->slot_mentions.resize(static_cast<std::size_t>(slot) + 1, 0);
        }
        ++state->slot_mentions[static_cast<std::size_t>(slot)];
    }
    static int mentions(const FunctionState* state, int slot) {
        return static_cast<std::size_t>(slot) < state->slot_mentions.size()
                   ? state->slot_mentions[static_cast<std::size_t>(slot)]
                   : 0;
    }
    int new_slots(int n) {
        const int first = fn->code->slot_count;
        fn->code->slot_count += n;
        return first;
    }
    template <typename T>
    T* keep(T* v) {
        fn->code->constants.push_back(v);
        return v;
    }

    GlobalThunk* find_global(const std::wstring& name) {
        Value* key = Name::intern(name.c_str());
        Value* entry = globals->get(key);
        if (!entry) {
            return nullptr;
        }
        if (is_globalthunk(entry) || is_constglobalthunk(entry)) {
            return static_cast<GlobalThunk*>(entry);
        }
        // A value stored directly into the table gets a cell of its own.
        auto* thunk = new GlobalThunk(key, entry);
        globals->put(key, thunk);
        return thunk;
    }
    GlobalThunk* global_cell(const std::wstring& name) {
        if (GlobalThunk* existing = find_global(name)) {
            return keep(existing);
        }
        Value* key = Name::intern(name.c_str());
        auto* thunk = new GlobalThunk(key, nullptr);
        globals->put(key, thunk);
        return keep(thunk);
    }

    Binding* find_local(FunctionState* state, const std::wstring& key) const {
        for (auto b = state->blocks.rbegin(); b != state->blocks.rend(); ++b) {
            auto found = b->find(key);
            if (found != b->end()) {
                return &found->second;
            }
        }
        return nullptr;
    }
    int self_member(const std::wstring& name) const {
        if (!fn->self_struct) {
            return -1;
        }
        return fn->self_struct->member_index(Name::intern(name.c_str()));
    }
    // The nearest enclosing function's binding of `key`, or null.
    Binding* find_enclosing(const std::wstring& key) const {
        for (FunctionState* e = fn->enclosing; e; e = e->enclosing) {
            if (Binding* b = find_local(e, key)) {
                return b;
            }
        }
        return nullptr;
    }
    // The index of an enclosing function's local `name` (`key` case-folded) among `state`'s
    // captured variables; the functions in between capture it too.
    int capture(const ast::Node& at, const std::wstring& name, FunctionState* state,
                const std::wstring& key) {
        auto known = state->capture_index.find(key);
        if (known != state->capture_index.end()) {
            return known->second;
        }
        if (!state->can_capture) {
            fail(at, L"Cannot use \"" + name +
                         L"\" in a structure member: it is a local of the enclosing code");
        }
        FunctionState* outer = state->enclosing;
        MakeFunction::Capture from{true, 0};
        if (Binding* b = find_local(outer, key)) {
            b->box();
            from.index = b->slot;
            mention(outer, b->slot);
        } else {
            from = {false, capture(at, name, outer, key)};
        }
        const int index = static_cast<int>(state->captures.size());
        state->captures.push_back(from);
        state->capture_index.emplace(key, index);
        return index;
    }
    int declare_local(const std::wstring& name) {
        const int slot = new_slot();
        Binding b;
        b.slot = slot;
        fn->blocks.back()[fold_case(name)] = b;
        return slot;
    }
    Binding& binding_of_slot(const std::wstring& name) {
        return fn->blocks.back()[fold_case(name)];
    }

    NodePtr read_variable(const ast::Identifier& a) {
        const std::wstring key = fold_case(a.name);
        if (Binding* b = find_local(fn, key)) {
            if (b->global) {
                return std::make_unique<GlobalGet>(a.at, b->thunk);
            }
            auto n = std::make_unique<LocalGet>(a.at, b->slot);
            b->uses(&n->boxed);
            mention(fn, b->slot);
            return n;
        }
        if (key == L"this" && fn->self_struct) {
            return std::make_unique<SelfGet>(a.at);
        }
        const int member = self_member(a.name);
        if (member >= 0) {
            return std::make_unique<SelfMemberGet>(a.at, member);
        }
        if (const Binding* b = find_enclosing(key)) {
            if (b->global) {
                // Kept by this code too: a script's local cell lives as long as its users.
                return std::make_unique<GlobalGet>(a.at, keep(b->thunk));
            }
            return std::make_unique<CapturedGet>(a.at, capture(a, a.name, fn, key));
        }
        return global_get(a.at, global_cell(a.name));
    }

    NodePtr global_get(SourceLocation at, GlobalThunk* thunk) {
        if (is_system_global(thunk)) {
            return std::make_unique<SystemGlobalGet>(at, thunk);
        }
        return std::make_unique<GlobalGet>(at, thunk);
    }

    // Where `name = ...` stores (a declared name keeps its meaning; a new one becomes a global
    // at top level and a local anywhere else).
    void assignment_target(const ast::Node& at, const std::wstring& name, Assign& a) {
        const std::wstring key = fold_case(name);
        if (Binding* b = find_local(fn, key)) {
            if (b->global) {
                a.target = Assign::Target::Global;
                a.thunk = b->thunk;
            } else {
                a.target = Assign::Target::Local;
                a.slot = b->slot;
                b->uses(&a.boxed);
                mention(fn, b->slot);
            }
            return;
        }
        const int member = self_member(name);
        if (member >= 0) {
            a.target = Assign::Target::SelfMember;
            a.member = member;
            return;
        }
        if (const Binding* b = find_enclosing(key)) {
            if (b->global) {
                a.target = Assign::Target::Global;
                a.thunk = keep(b->thunk);
            } else {
                a.target = Assign::Target::Captured;
                a.slot = capture(at, name, fn, key);
            }
            return;
        }
        GlobalThunk* existing = find_global(name);
        if (existing && is_constglobalthunk(existing)) {
            fail(at, L"Cannot assign to the constant \"" + name + L"\"");
        }
        if ((existing && existing->cell) || (!fn->in_function && fn->blocks.size() == 1)) {
            a.target = Assign::Target::Global;
            a.thunk = global_cell(name);
            return;
        }
        a.target = Assign::Target::Local;
        a.slot = declare_local(name);
        binding_of_slot(name).uses(&a.boxed);
    }

    NodePtr compile(const ast::Node& a) {
        switch (a.kind) {
            case ast::Kind::Block:
                return block(a.as<ast::Block>());
            case ast::Kind::Integer:
                return constant(a, keep(Integer::intern(a.as<ast::Integer>().value)));
            case ast::Kind::Integer64:
                return constant(a, keep(Integer64::intern(a.as<ast::Integer64>().value)));
            case ast::Kind::Float:
                return constant(a, keep(new Float(a.as<ast::Float>().value)));
            case ast::Kind::String:
                return std::make_unique<StringLiteral>(a.at,
                                                       keep(new String(a.as<ast::String>().text)));
            case ast::Kind::Name:
                return constant(a, Name::intern(a.as<ast::Name>().text.c_str()));
            case ast::Kind::Identifier:
                return read_variable(a.as<ast::Identifier>());
            case ast::Kind::GlobalRef:
                return global_get(a.at, global_cell(a.as<ast::GlobalRef>().name));
            case ast::Kind::Declarations: {
                auto n = std::make_unique<Sequence>(a.at);
                for (const auto& d : a.as<ast::Declarations>().items) {
                    n->items.push_back(declaration(*d));
                }
                return n;
            }
            case ast::Kind::Declaration:
                return declaration(a.as<ast::Declaration>());
            case ast::Kind::Assign:
                return assignment(a.as<ast::Assign>());
            case ast::Kind::Call:
                return call(a.as<ast::Call>());
            case ast::Kind::Postfix: {
                const auto& p = a.as<ast::Postfix>();
                return postfix(p, p.steps.size());
            }
            case ast::Kind::Binary:
                return binary(a.as<ast::Binary>());
            case ast::Kind::Logical: {
                const auto& l = a.as<ast::Logical>();
                auto n = std::make_unique<Logical>(a.at, l.is_and);
                for (const ast::NodePtr& operand : l.operands) {
                    n->operands.push_back(compile(*operand));
                }
                return n;
            }
            case ast::Kind::Not: {
                auto n = std::make_unique<Not>(a.at);
                n->operand = compile(*a.as<ast::Not>().operand);
                return n;
            }
            case ast::Kind::Negate: {
                auto n = std::make_unique<Negate>(a.at);
                n->operand = compile(*a.as<ast::Negate>().operand);
                return n;
            }
            case ast::Kind::As: {
                const auto& as = a.as<ast::As>();
                auto n = std::make_unique<AsNode>(a.at);
                n->value_slot = new_slot();
                n->value = compile(*as.value);
                for (const ast::NodePtr& target : as.target_classes) {
                    n->targets.push_back(compile(*target));
                }
                return n;
            }
            case ast::Kind::If: {
                const auto& i = a.as<ast::If>();
                auto n = std::make_unique<If>(a.at);
                for (const ast::If::Clause& c : i.clauses) {
                    n->clauses.push_back({compile(*c.condition), compile(*c.then_branch)});
                }
                n->else_branch = compile_optional(i.else_branch);
                return n;
            }
            case ast::Kind::While:
                return while_loop(a.as<ast::While>());
            case ast::Kind::ForTo:
                return for_to(a.as<ast::ForTo>());
            case ast::Kind::ForIn:
                return for_in(a.as<ast::ForIn>());
            case ast::Kind::Try: {
                const auto& t = a.as<ast::Try>();
                auto n = std::make_unique<Try>(a.at);
                n->body = compile(*t.body);
                n->handler = compile(*t.handler);
                return n;
            }
            case ast::Kind::Return: {
                if (!fn->in_function) {
                    fail(a, L"\"return\" outside of a function");
                }
                auto n = std::make_unique<Return>(a.at);
                n->value = compile_optional(a.as<ast::Return>().value);
                return n;
            }
            case ast::Kind::Exit: {
                if (fn->loop_depth == 0) {
                    fail(a, L"\"exit\" outside of a loop");
                }
                auto n = std::make_unique<Exit>(a.at);
                n->value = compile_optional(a.as<ast::Exit>().value);
                return n;
            }
            case ast::Kind::Continue:
                if (fn->loop_depth == 0) {
                    fail(a, L"\"continue\" outside of a loop");
                }
                return std::make_unique<Continue>(a.at);
            case ast::Kind::Throw: {
                auto n = std::make_unique<Throw>(a.at);
                n->value = compile_optional(a.as<ast::Throw>().value);
                return n;
            }
            case ast::Kind::Function:
                return function_definition(a.as<ast::Function>());
            case ast::Kind::Struct:
                return struct_definition(a.as<ast::Struct>());
            case ast::Kind::StructField:
            case ast::Kind::StructEvent:
                fail(a, L"Member outside of a structure");
            case ast::Kind::Reference:
                fail(a, L"\"&\" is only allowed before a call argument");
            case ast::Kind::ArrayLiteral: {
                auto n = std::make_unique<ArrayLiteral>(a.at);
                n->array_slot = new_slot();
                for (const ast::NodePtr& e : a.as<ast::ArrayLiteral>().elements) {
                    n->elements.push_back(compile(*e));
                }
                return n;
            }
            case ast::Kind::Case:
                return case_expression(a.as<ast::Case>());
            case ast::Kind::PointLiteral:
                return point_literal(a.as<ast::PointLiteral>());
            case ast::Kind::BitArrayLiteral:
                return bit_array_literal(a.as<ast::BitArrayLiteral>());
            case ast::Kind::Context:
                return context_expression(a.as<ast::Context>());
        }
        fail(a, L"Unknown expression");
    }

    // Null for an absent optional part.
    NodePtr compile_optional(const ast::NodePtr& a) { return a ? compile(*a) : nullptr; }

    static NodePtr constant(const ast::Node& a, Value* v) {
        return std::make_unique<Constant>(a.at, v);
    }

    // Only a top-level block of a script opens a scope of its own: blocks nested in it (or in
    // a function or loop body, which have their own scope) share the enclosing one, even for
    // what they declare `local`, so that `(if c then (n = 5); n)` sees the same `n`.
    NodePtr block(const ast::Block& a) {
        if (a.expressions.empty()) {
            return constant(a, &undefined);
        }
        const bool opens_scope = !fn->in_function && fn->blocks.size() == 1;
        if (opens_scope) {
            fn->blocks.emplace_back();
        }
        auto n = std::make_unique<Sequence>(a.at);
        for (const ast::NodePtr& e : a.expressions) {
            n->items.push_back(compile(*e));
        }
        if (opens_scope) {
            fn->blocks.pop_back();
        }
        return n;
    }

    // A function or loop body: a scope of its own, whatever the body is.
    NodePtr body_scope(const ast::Node& body) {
        fn->blocks.emplace_back();
        NodePtr n = compile(body);
        fn->blocks.pop_back();
        return n;
    }

    // A declaration's initial value, `undefined` when it has none.
    NodePtr initial_value(const ast::Declaration& a) {
        return a.init ? compile(*a.init) : constant(a, &undefined);
    }

    NodePtr declaration(const ast::Declaration& a) {
        if (a.global) {
            return global_declaration(a);
        }
        if (scope && !fn->in_function && fn->blocks.size() == 1) {
            return script_local_declaration(a);
        }
        auto n = std::make_unique<Assign>(a.at);
        n->value = initial_value(a);
        n->target = Assign::Target::Local;
        n->slot = declare_local(a.name);
        n->declares = true;
        binding_of_slot(a.name).uses(&n->boxed);
        return n;
    }

    // A `local` at the top level of a script lives in a cell of the script's scope.
    NodePtr script_local_declaration(const ast::Declaration& a) {
        const std::wstring key = fold_case(a.name);
        GlobalThunk*& cell = scope->locals[key];
        if (!cell) {
            cell = new GlobalThunk(Name::intern(a.name.c_str()), &undefined);
            scope->cells->append(cell);
        }
        Binding b;
        b.global = true;
        b.thunk = keep(cell);
        fn->blocks.back()[key] = b;
        auto n = std::make_unique<Assign>(a.at);
        n->target = Assign::Target::Global;
        n->thunk = cell;
        n->value = initial_value(a);
        return n;
    }

    NodePtr global_declaration(const ast::Declaration& a) {
        GlobalThunk* thunk = global_cell(a.name);
        if (is_constglobalthunk(thunk)) {
            fail(a, L"Cannot redeclare the constant \"" + a.name + L"\"");
        }
        Binding b;
        b.global = true;
        b.thunk = thunk;
        fn->blocks.back()[fold_case(a.name)] = b;
        auto n = std::make_unique<GlobalDeclare>(a.at, thunk);
        n->init = compile_optional(a.init);
        return n;
    }

    // The arithmetic of an operator; null for plain assignment and comparisons.
    static ArithFn arithmetic(ast::Operator op) {
        switch (op) {
            case ast::Operator::Add:
                return arith_add;
            case ast::Operator::Subtract:
                return arith_sub;
            case ast::Operator::Multiply:
                return arith_mul;
            case ast::Operator::Divide:
                return arith_div;
            case ast::Operator::Power:
                return arith_pow;
            default:
                return nullptr;
        }
    }

    NodePtr assignment(const ast::Assign& a) {
        return store(a, *a.target, arithmetic(a.op), [&] { return compile(*a.value); });
    }

    // An assignment at `a` to `target` of the value that `value()` compiles (called where the
    // value's evaluation belongs among the target's parts).
    template <typename ValueFn>
    NodePtr store(const ast::Node& a, const ast::Node& target, ArithFn op, ValueFn value) {
        auto n = std::make_unique<Assign>(a.at);
        n->set_op(op);
        switch (target.kind) {
            case ast::Kind::Identifier: {
                const std::wstring& name = target.as<ast::Identifier>().name;
                n->value = value();
                if (fold_case(name) == L"this" && fn->self_struct) {
                    fail(target, L"Cannot assign to \"this\"");
                }
                assignment_target(target, name, *n);
                break;
            }
            case ast::Kind::GlobalRef: {
                const std::wstring& name = target.as<ast::GlobalRef>().name;
                n->value = value();
                n->target = Assign::Target::Global;
                n->thunk = global_cell(name);
                if (is_constglobalthunk(n->thunk)) {
                    fail(target, L"Cannot assign to the constant \"" + name + L"\"");
                }
                break;
            }
            case ast::Kind::Postfix: {
                const auto& p = target.as<ast::Postfix>();
                const ast::Access& last = p.steps.back();
                n->slot = new_slot();
                n->object = postfix(p, p.steps.size() - 1);
                if (last.what == ast::Access::What::Property) {
                    n->target = Assign::Target::Property;
                    n->property = Name::intern(last.name.c_str());
                } else if (last.what == ast::Access::What::Index) {
                    n->target = Assign::Target::Index;
                    n->index_slot = new_slot();
                    n->index = compile(*last.index);
                } else {
                    fail(target, L"Cannot assign to this expression");
                }
                n->value = value();
                break;
            }
            default:
                fail(target, L"Cannot assign to this expression");
        }
        return n;
    }

    // Whether a call of `callee` calls a member function of `this` by its bare name.
    bool calls_self_method(const ast::Node& callee) const {
        if (callee.kind != ast::Kind::Identifier) {
            return false;
        }
        const std::wstring& name = callee.as<ast::Identifier>().name;
        const int member = self_member(name);
        return !find_local(fn, fold_case(name)) && member >= 0 &&
               fn->self_struct->members[static_cast<std::size_t>(member)].is_function;
    }

    // A call at `at`, its arguments not yet compiled.
    std::unique_ptr<Call> new_call(SourceLocation at) {
        auto n = std::make_unique<Call>(at);
        n->callee_slot = new_slot();
        return n;
    }
    std::unique_ptr<Call> self_method_call(const ast::Node& callee, SourceLocation at) {
        auto n = new_call(at);
        n->kind = Call::Callee::SelfMethod;
        n->member = self_member(callee.as<ast::Identifier>().name);
        return n;
    }
    // A call of `object`'s method `name` (a member function of a structure instance is
    // called with the instance as `this`).
    std::unique_ptr<Call> method_call(NodePtr object, const std::wstring& name, SourceLocation at) {
        auto n = new_call(at);
        n->kind = Call::Callee::Method;
        n->callee = std::move(object);
        n->method = Name::intern(name.c_str());
        n->callee_name = n->method;
        return n;
    }
    // The name a call calls through (`foo` in `foo 1`), or null when it calls the value of
    // another kind of expression.
    static Value* name_of(const ast::Node& callee) {
        if (callee.kind == ast::Kind::Identifier) {
            return Name::intern(callee.as<ast::Identifier>().name.c_str());
        }
        if (callee.kind == ast::Kind::GlobalRef) {
            return Name::intern(callee.as<ast::GlobalRef>().name.c_str());
        }
        return nullptr;
    }

    static NodePtr without_arguments(std::unique_ptr<Call> n, int arg_base) {
        n->arg_base = arg_base;
        return n;
    }

    // Where the steps of `p` from `i` on (up to `count`) make one node end: a property
    // followed by a call is one method call.
    static std::size_t step_end(const ast::Postfix& p, std::size_t i, std::size_t count) {
        const bool method = p.steps[i].what == ast::Access::What::Property && i + 1 < count &&
                            p.steps[i + 1].what == ast::Access::What::Call;
        return i + (method ? 2 : 1);
    }

    // The node of the step(s) of `p` at `i` applied to `object`, the value before them; `i`
    // moves past them.
    NodePtr access(const ast::Postfix& p, std::size_t& i, std::size_t count, NodePtr object) {
        const ast::Access& step = p.steps[i];
        const bool method = step_end(p, i, count) == i + 2;
        i = step_end(p, i, count);
        switch (step.what) {
            case ast::Access::What::Property: {
                if (method) {
                    return without_arguments(
                        method_call(std::move(object), step.name, p.steps[i - 1].at), new_slots(0));
                }
                auto n = std::make_unique<PropertyGet>(step.at);
                n->object = std::move(object);
                n->property = Name::intern(step.name.c_str());
                return n;
            }
            case ast::Access::What::Index: {
                auto n = std::make_unique<IndexGet>(step.at);
                n->object_slot = new_slot();
                n->object = std::move(object);
                n->index = compile(*step.index);
                return n;
            }
            case ast::Access::What::Call: {
                auto n = new_call(step.at);
                n->callee = std::move(object);
                if (i == 1) {
                    n->callee_name = name_of(*p.object);
                }
                return without_arguments(std::move(n), new_slots(0));
            }
        }
        fail(p, L"Unknown expression");
    }

    // The value of `p`'s object with its first `count` steps applied. One step is one node
    // over the object; longer chains are a Path, which runs them in a loop.
    NodePtr postfix(const ast::Postfix& p, std::size_t count) {
        std::size_t i = 0;
        NodePtr value;
        if (count > 0 && p.steps[0].what == ast::Access::What::Call &&
            calls_self_method(*p.object)) {
            value = without_arguments(self_method_call(*p.object, p.steps[0].at), new_slots(0));
            i = 1;
        } else {
            value = compile(*p.object);
        }
        if (i == count) {
            return value;
        }
        if (step_end(p, i, count) == count) {
            return access(p, i, count, std::move(value));
        }
        auto path = std::make_unique<Path>(p.at);
        path->slot = new_slot();
        path->first = std::move(value);
        while (i < count) {
            const SourceLocation at = p.steps[i].at;
            path->steps.push_back(access(p, i, count, std::make_unique<LocalGet>(at, path->slot)));
        }
        return path;
    }

    // `swap a b` names two places, not two values: it is compiled as their exchange, unless
    // the script has a variable of its own called swap.
    bool is_swap_of_places(const ast::Call& a) const {
        const ast::Node& callee = *a.callee;
        if (callee.kind != ast::Kind::Identifier || a.positional.size() != 2 ||
            !a.keywords.empty()) {
            return false;
        }
        const std::wstring& name = callee.as<ast::Identifier>().name;
        const std::wstring key = fold_case(name);
        if (key != L"swap" || find_local(fn, key) || find_enclosing(key) ||
            self_member(name) >= 0) {
            return false;
        }
        for (const ast::NodePtr& place : a.positional) {
            const bool assignable =
                place->kind == ast::Kind::Identifier || place->kind == ast::Kind::GlobalRef ||
                (place->kind == ast::Kind::Postfix &&
                 place->as<ast::Postfix>().steps.back().what != ast::Access::What::Call);
            if (!assignable) {
                return false;
            }
        }
        return true;
    }
    // The first place's value waits in a slot while the second's is stored into it.
    NodePtr swap_places(const ast::Call& a) {
        const ast::Node& first = *a.positional[0];
        const ast::Node& second = *a.positional[1];
        const int held = new_slot();
        auto n = std::make_unique<Sequence>(a.at);
        auto hold = std::make_unique<Assign>(a.at);
        hold->target = Assign::Target::Local;
        hold->slot = held;
        hold->value = compile(first);
        n->items.push_back(std::move(hold));
        n->items.push_back(store(a, first, nullptr, [&] { return compile(second); }));
        n->items.push_back(store(a, second, nullptr, [&]() -> NodePtr {
            return std::make_unique<LocalGet>(a.at, held);
        }));
        return n;
    }

    NodePtr call(const ast::Call& a) {
        if (is_swap_of_places(a)) {
            return swap_places(a);
        }
        const ast::Node& callee = *a.callee;
        std::unique_ptr<Call> n;
        if (callee.kind == ast::Kind::Postfix &&
            callee.as<ast::Postfix>().steps.back().what == ast::Access::What::Property) {
            const auto& p = callee.as<ast::Postfix>();
            n = method_call(postfix(p, p.steps.size() - 1), p.steps.back().name, a.at);
        } else if (calls_self_method(callee)) {
            n = self_method_call(callee, a.at);
        } else {
            n = new_call(a.at);
            n->callee = compile(callee);
            n->global_callee = dynamic_cast<const GlobalGet*>(n->callee.get());
        }
        if (n->kind == Call::Callee::Value) {
            n->callee_name = name_of(callee);
        }
        const std::size_t positional = a.positional.size();
        const std::size_t keyword_count = a.keywords.size();
        n->arg_count = static_cast<int>(positional + (keyword_count ? 1 + 2 * keyword_count : 0));
        n->arg_base = new_slots(n->arg_count);
        for (std::size_t i = 0; i < positional; ++i) {
            const ast::Node& arg = *a.positional[i];
            if (arg.kind != ast::Kind::Reference) {
                add_argument(*n, compile(arg));
                continue;
            }
            // `&v`: the argument is a cell holding v; the value is written back to v after
            // the call.
            const ast::Node& target = *arg.as<ast::Reference>().target;
            auto make = std::make_unique<MakeReference>(arg.at);
            make->read = compile(target);
            add_argument(*n, std::move(make));
            const int slot = n->arg_base + static_cast<int>(i);
            n->references.push_back({i, store(arg, target, nullptr, [&]() -> NodePtr {
                                         return std::make_unique<ReferenceValue>(arg.at, slot);
                                     })});
        }
        for (const ast::KeywordArgument& k : a.keywords) {
            if (k.value->kind == ast::Kind::Reference) {
                fail(*k.value, L"A keyword argument cannot be by reference");
            }
            add_argument(*n, compile(*k.value));
            n->keywords.push_back(Name::intern(k.name.c_str()));
        }
        return n;
    }
    // `f (n - 1)`: the argument is a block of one expression; the call evaluates the
    // expression itself, one dispatch fewer on the most common way to pass an expression.
    static void add_argument(Call& n, NodePtr arg) {
        auto* block = dynamic_cast<Sequence*>(arg.get());
        const bool unbracket = block && block->items.size() == 1;
        n.args.push_back(unbracket ? std::move(block->items.front()) : std::move(arg));
        n.unbracketed.push_back(unbracket);
    }

    // `[x, y, z]` constructs through its class, as `point3 x y z` would.
    NodePtr point_literal(const ast::PointLiteral& a) {
        auto n = new_call(a.at);
        static ConstructibleClass* const kByCount[] = {&class_tag_Point2, &class_tag_Point3,
                                                       &class_tag_Point4};
        n->callee = constant(a, kByCount[a.components.size() - 2]);
        n->arg_count = static_cast<int>(a.components.size());
        n->arg_base = new_slots(n->arg_count);
        for (const ast::NodePtr& c : a.components) {
            add_argument(*n, compile(*c));
        }
        return n;
    }

    // `#{a..b, c}` calls the literal's function with the pairs (a, b) and (c, undefined):
    // each element is evaluated once.
    NodePtr bit_array_literal(const ast::BitArrayLiteral& a) {
        auto n = new_call(a.at);
        n->callee = constant(a, bitarray_literal_function());
        n->arg_count = static_cast<int>(2 * a.elements.size());
        n->arg_base = new_slots(n->arg_count);
        for (const ast::BitArrayLiteral::Element& e : a.elements) {
            add_argument(*n, compile(*e.from));
            add_argument(*n, e.to ? compile(*e.to) : constant(*e.from, &undefined));
        }
        return n;
    }

    NodePtr context_expression(const ast::Context& a) {
        auto n = std::make_unique<ContextNode>(a.at);
        for (const ast::Context::Setting& s : a.settings) {
            if (s.label) {
                n->labels.push_back(compile(*s.label));
            }
            n->settings.push_back({context_kind(s.name), compile(*s.value)});
        }
        n->body = compile(*a.body);
        return n;
    }

    // The comparison an operator makes, if it is one.
    static bool comparison(ast::Operator op, Compare::Op& out) {
        switch (op) {
            case ast::Operator::Equal:
                out = Compare::Op::Eq;
                return true;
            case ast::Operator::NotEqual:
                out = Compare::Op::Ne;
                return true;
            case ast::Operator::Less:
                out = Compare::Op::Lt;
                return true;
            case ast::Operator::Greater:
                out = Compare::Op::Gt;
                return true;
            case ast::Operator::LessOrEqual:
                out = Compare::Op::Le;
                return true;
            case ast::Operator::GreaterOrEqual:
                out = Compare::Op::Ge;
                return true;
            default:
                return false;
        }
    }

    NodePtr binary(const ast::Binary& a) {
        Compare::Op compare{};
        if (comparison(a.rest.front().op, compare)) {
            auto n = std::make_unique<Compare>(a.at, compare);
            n->left_slot = new_slot();
            n->left = compile(*a.first);
            n->right = compile(*a.rest.front().operand);
            n->prepare();
            return n;
        }
        auto n = std::make_unique<Binary>(a.at);
        n->left_slot = new_slot();
        n->first = compile(*a.first);
        for (const ast::Binary::Operation& o : a.rest) {
            n->rest.push_back({arithmetic(o.op), compile(*o.operand)});
        }
        n->prepare();
        return n;
    }

    NodePtr while_loop(const ast::While& a) {
        auto n = std::make_unique<While>(a.at, a.test_first);
        ++fn->loop_depth;
        // The condition is compiled first in `do ... while` too, so a variable that the body
        // assigns first is not yet a local of the function when the condition reads it (it
        // reads the global of that name).
        n->condition = compile(*a.condition);
        n->body = body_scope(*a.body);
        --fn->loop_depth;
        return n;
    }

    NodePtr for_to(const ast::ForTo& a) {
        auto n = std::make_unique<ForTo>(a.at);
        n->bound_slot = new_slots(3);
        n->result_slot = new_slot();
        n->collect = a.collect;
        n->from = compile(*a.from);
        n->to = compile(*a.to);
        n->by = compile_optional(a.by);
        fn->blocks.emplace_back();
        n->variable = declare_local(a.variable);
        binding_of_slot(a.variable).uses(&n->variable_boxed);
        declare_indexes(a, n->indexes);
        loop_body(a, *n);
        n->variable_unused = mentions(fn, n->variable) == 0;
        fn->blocks.pop_back();
        return n;
    }

    NodePtr for_in(const ast::ForIn& a) {
        auto n = std::make_unique<ForIn>(a.at);
        n->collection_slot = new_slot();
        n->result_slot = new_slot();
        n->collect = a.collect;
        n->collection = compile(*a.collection);
        fn->blocks.emplace_back();
        n->variable = declare_local(a.variable);
        binding_of_slot(a.variable).uses(&n->variable_boxed);
        declare_indexes(a, n->indexes);
        loop_body(a, *n);
        fn->blocks.pop_back();
        return n;
    }

    void declare_indexes(const ast::ForLoop& a, LoopIndexes& indexes) {
        if (!a.index_variable.empty()) {
            indexes.index_variable = declare_local(a.index_variable);
            binding_of_slot(a.index_variable).uses(&indexes.index_boxed);
        }
        if (!a.filtered_variable.empty()) {
            indexes.filtered_variable = declare_local(a.filtered_variable);
            binding_of_slot(a.filtered_variable).uses(&indexes.filtered_boxed);
        }
    }

    // `where`, `while` and the body of a `for` loop, its variables declared.
    template <typename LoopNode>
    void loop_body(const ast::ForLoop& a, LoopNode& n) {
        ++fn->loop_depth;
        n.where = compile_optional(a.where);
        n.while_condition = compile_optional(a.while_condition);
        n.body = body_scope(*a.body);
        --fn->loop_depth;
    }

    NodePtr case_expression(const ast::Case& a) {
        auto n = std::make_unique<Case>(a.at);
        n->subject_slot = new_slot();
        n->subject = compile_optional(a.subject);
        for (const ast::CaseItem& item : a.items) {
            n->labels.push_back(compile_optional(item.label));
            n->values.push_back(compile(*item.value));
        }
        return n;
    }

    // A definition (`fn`, `struct`) stores into a variable of its name in the current scope.
    std::unique_ptr<Assign> definition_target(const ast::Node& a, const std::wstring& name) {
        auto n = std::make_unique<Assign>(a.at);
        const std::wstring key = fold_case(name);
        if (Binding* b = fn->blocks.back().count(key) ? &fn->blocks.back()[key] : nullptr) {
            n->target = b->global ? Assign::Target::Global : Assign::Target::Local;
            n->thunk = b->thunk;
            n->slot = b->slot;
            if (!b->global) {
                b->uses(&n->boxed);
                mention(fn, b->slot);
            }
        } else if (!fn->in_function && fn->blocks.size() == 1) {
            n->target = Assign::Target::Global;
            n->thunk = global_cell(name);
            if (is_constglobalthunk(n->thunk)) {
                fail(a, L"Cannot redefine the constant \"" + name + L"\"");
            }
        } else {
            n->target = Assign::Target::Local;
            n->slot = declare_local(name);
            binding_of_slot(name).uses(&n->boxed);
        }
        return n;
    }

    // Compiles a function named `name` with the parameters of `params` (none when null) and
    // `body`. `captures` receives where its captured variables come from; without it the
    // function may capture nothing (a structure member).
    FunctionCode* function_code(const std::wstring& name, const ast::Function* params,
                                const ast::Node& body, StructDef* self_struct,
                                std::vector<MakeFunction::Capture>* captures = nullptr) {
        FunctionState state;
        state.can_capture = captures != nullptr;
        state.enclosing = fn;
        state.code = keep(new FunctionCode());
        state.code->name = Name::intern(name.c_str());
        state.self_struct = self_struct;
        state.in_function = true;
        state.blocks.emplace_back();
        fn = &state;
        if (params) {
            declare_parameters(*params);
        }
        state.code->body = body_scope(body);
        for (const auto& entry : state.blocks.front()) {
            if (entry.second.parameter && entry.second.boxed) {
                state.code->boxed_param_slots.push_back(entry.second.slot);
            }
        }
        if (captures) {
            *captures = state.captures;
        }
        fn = state.enclosing;
        return state.code;
    }

    // The parameters of the function being compiled, and the keywords' defaults.
    void declare_parameters(const ast::Function& a) {
        FunctionCode* code = fn->code;
        for (const ast::Parameter& p : a.positional) {
            declare_local(p.name);
            Binding& b = binding_of_slot(p.name);
            b.parameter = true;
            // A by-reference parameter lives in the caller's cell.
            if (p.by_ref) {
                b.box();
            }
            code->by_ref_params.push_back(p.by_ref);
        }
        code->mapped = a.mapped;
        code->positional_count = static_cast<int>(a.positional.size());
        for (const ast::KeywordParameter& k : a.keywords) {
            declare_local(k.name);
            binding_of_slot(k.name).parameter = true;
            code->keyword_names.push_back(Name::intern(k.name.c_str()));
        }
        for (const ast::KeywordParameter& k : a.keywords) {
            code->keyword_defaults.push_back(compile_optional(k.default_value));
        }
    }

    NodePtr function_definition(const ast::Function& a) {
        // The variable is declared before the body compiles, so that a local function can
        // call itself.
        std::unique_ptr<Assign> n = a.anonymous ? nullptr : definition_target(a, a.name);
        std::vector<MakeFunction::Capture> captures;
        FunctionCode* code = function_code(a.name, &a, *a.body, nullptr, &captures);
        auto make = std::make_unique<MakeFunction>(a.at, code->name, code);
        make->captures = std::move(captures);
        if (!n) {
            return make;
        }
        n->value = std::move(make);
        return n;
    }

    // A member function, or a field initialiser or event handler run as one.
    MAXScriptFunction* member_function(const std::wstring& name, const ast::Function* params,
                                       const ast::Node& body, StructDef* def) {
        FunctionCode* code = function_code(name, params, body, def);
        return new MAXScriptFunction(code->name, code);
    }

    NodePtr struct_definition(const ast::Struct& a) {
        auto n = definition_target(a, a.name);
        auto* def =
            keep(new StructDef(Name::intern(a.name.c_str()),
                               Name::printed_spelling(Name::intern(a.name.c_str()), a.name)));
        std::vector<std::size_t> slots;  // the member each non-event member defines
        for (std::size_t k = 0; k < a.members.size(); ++k) {
            const ast::NodePtr& m = a.members[k];
            if (m->kind == ast::Kind::StructEvent) {
                continue;
            }
            const std::wstring& name = m->kind == ast::Kind::Function
                                           ? m->as<ast::Function>().name
                                           : m->as<ast::StructField>().name;
            Value* member_name = Name::intern(name.c_str());
            const bool is_function = m->kind == ast::Kind::Function;
            const int existing = def->member_index(member_name);
            if (existing >= 0) {
                // A function defined again replaces the earlier one in its place (a script
                // edited by appending a newer version still loads); any other repeat is an error.
                if (!is_function || !def->members[static_cast<std::size_t>(existing)].is_function) {
                    fail(*m, L"Duplicate member \"" + name + L"\"");
                }
                slots.push_back(static_cast<std::size_t>(existing));
                continue;
            }
            slots.push_back(def->members.size());
            def->members.push_back({member_name, nullptr, is_function, a.private_members[k],
                                    Name::printed_spelling(member_name, name)});
        }
        auto slot = slots.begin();
        for (const ast::NodePtr& m : a.members) {
            if (m->kind == ast::Kind::StructEvent) {
                const auto& e = m->as<ast::StructEvent>();
                Value*& handler = e.event == L"create" ? def->create_handler : def->clone_handler;
                if (handler) {
                    fail(e, L"Duplicate handler \"on " + e.event + L"\"");
                }
                handler = member_function(e.event, nullptr, *e.body, def);
                continue;
            }
            const std::size_t i = *slot++;
            if (m->kind == ast::Kind::Function) {
                const auto& f = m->as<ast::Function>();
                def->members[i].init = member_function(f.name, &f, *f.body, def);
            } else if (const auto& field = m->as<ast::StructField>(); field.init) {
                def->members[i].init = member_function(field.name, nullptr, *field.init, def);
            }
        }
        n->value = constant(a, def);
        return n;
    }
};

}  // namespace

FunctionCode* compile_top_level(const ast::Node& expr, ScriptScope* scope) {
    return Compiler(scope).top_level(expr);
}

}  // namespace mxs::detail
