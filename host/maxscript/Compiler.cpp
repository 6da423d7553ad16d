#include "host/maxscript/Compiler.h"

#include <unordered_map>

#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/Nodes.h"
#include "host/maxscript/Operators.h"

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
    std::unordered_map<std::wstring, int> capture_index;
    std::vector<MakeFunction::Capture> captures;
};

class Compiler {
public:
    Compiler(std::wstring source_name, ScriptScope* script_scope)
        : source(std::move(source_name)), scope(script_scope) {}

    FunctionCode* top_level(const Ast& expr) {
        FunctionState state;
        state.code = new FunctionCode();
        state.code->source = source;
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
    std::wstring source;
    ScriptScope* scope;
    FunctionState* fn = nullptr;

    [[noreturn]] static void fail(const Ast& at, const std::wstring& msg) {
        throw CompileError(msg, at.line, at.column);
    }
    int new_slot() { return fn->code->slot_count++; }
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
    // The index of an enclosing function's local among `state`'s captured variables; the
    // functions in between capture it too.
    int capture(const Ast& at, FunctionState* state, const std::wstring& key) {
        auto known = state->capture_index.find(key);
        if (known != state->capture_index.end()) {
            return known->second;
        }
        if (!state->can_capture) {
            fail(at, L"Cannot use \"" + at.text +
                         L"\" in a structure member: it is a local of the enclosing code");
        }
        FunctionState* outer = state->enclosing;
        MakeFunction::Capture from{true, 0};
        if (Binding* b = find_local(outer, key)) {
            b->box();
            from.index = b->slot;
        } else {
            from = {false, capture(at, outer, key)};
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

    NodePtr read_variable(const Ast& at) {
        const std::wstring key = fold_case(at.text);
        if (Binding* b = find_local(fn, key)) {
            if (b->global) {
                return std::make_unique<GlobalGet>(at.line, at.column, b->thunk);
            }
            auto n = std::make_unique<LocalGet>(at.line, at.column, b->slot);
            b->uses(&n->boxed);
            return n;
        }
        if (key == L"this" && fn->self_struct) {
            return std::make_unique<SelfGet>(at.line, at.column);
        }
        const int member = self_member(at.text);
        if (member >= 0) {
            return std::make_unique<SelfMemberGet>(at.line, at.column, member);
        }
        if (const Binding* b = find_enclosing(key)) {
            if (b->global) {
                // Kept by this code too: a script's local cell lives as long as its users.
                return std::make_unique<GlobalGet>(at.line, at.column, keep(b->thunk));
            }
            return std::make_unique<CapturedGet>(at.line, at.column, capture(at, fn, key));
        }
        return std::make_unique<GlobalGet>(at.line, at.column, global_cell(at.text));
    }

    // Where `name = ...` stores (a declared name keeps its meaning; a new one becomes a global
    // at top level and a local anywhere else).
    void assignment_target(const Ast& at, const std::wstring& name, Assign& a) {
        const std::wstring key = fold_case(name);
        if (Binding* b = find_local(fn, key)) {
            if (b->global) {
                a.target = Assign::Target::Global;
                a.thunk = b->thunk;
            } else {
                a.target = Assign::Target::Local;
                a.slot = b->slot;
                b->uses(&a.boxed);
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
                a.slot = capture(at, fn, key);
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

    NodePtr compile(const Ast& a) {
        switch (a.kind) {
            case AstKind::Block:
                return block(a);
            case AstKind::Integer:
                return std::make_unique<Constant>(a.line, a.column,
                                                  keep(Integer::intern(a.int_value)));
            case AstKind::Integer64:
                return std::make_unique<Constant>(a.line, a.column,
                                                  keep(Integer64::intern(a.int64_value)));
            case AstKind::Float:
                return std::make_unique<Constant>(a.line, a.column, keep(new Float(a.float_value)));
            case AstKind::String:
                return std::make_unique<Constant>(a.line, a.column, keep(new String(a.text)));
            case AstKind::Name:
                return std::make_unique<Constant>(a.line, a.column, Name::intern(a.text.c_str()));
            case AstKind::Identifier:
                return read_variable(a);
            case AstKind::GlobalRef:
                return std::make_unique<GlobalGet>(a.line, a.column, global_cell(a.text));
            case AstKind::Declarations: {
                auto n = std::make_unique<Sequence>(a.line, a.column);
                for (const AstPtr& d : a.kids) {
                    n->items.push_back(compile(*d));
                }
                return n;
            }
            case AstKind::LocalDecl:
                return local_declaration(a);
            case AstKind::GlobalDecl:
                return global_declaration(a);
            case AstKind::Assign:
                return assignment(a);
            case AstKind::Call:
                return call(a);
            case AstKind::Property: {
                auto n = std::make_unique<PropertyGet>(a.line, a.column);
                n->object = compile(*a.kids[0]);
                n->property = Name::intern(a.text.c_str());
                return n;
            }
            case AstKind::Index: {
                auto n = std::make_unique<IndexGet>(a.line, a.column);
                n->object_slot = new_slot();
                n->object = compile(*a.kids[0]);
                n->index = compile(*a.kids[1]);
                return n;
            }
            case AstKind::Binary:
                return binary(a);
            case AstKind::And:
            case AstKind::Or: {
                auto n = std::make_unique<Logical>(a.line, a.column, a.kind == AstKind::And);
                n->left = compile(*a.kids[0]);
                n->right = compile(*a.kids[1]);
                return n;
            }
            case AstKind::Not: {
                auto n = std::make_unique<Not>(a.line, a.column);
                n->operand = compile(*a.kids[0]);
                return n;
            }
            case AstKind::Negate: {
                auto n = std::make_unique<Negate>(a.line, a.column);
                n->operand = compile(*a.kids[0]);
                return n;
            }
            case AstKind::As: {
                auto n = std::make_unique<AsNode>(a.line, a.column);
                n->value_slot = new_slot();
                n->value = compile(*a.kids[0]);
                n->target = compile(*a.kids[1]);
                return n;
            }
            case AstKind::If: {
                auto n = std::make_unique<If>(a.line, a.column);
                n->condition = compile(*a.kids[0]);
                n->then_branch = compile(*a.kids[1]);
                if (a.kids.size() > 2) {
                    n->else_branch = compile(*a.kids[2]);
                }
                return n;
            }
            case AstKind::While:
            case AstKind::DoWhile:
                return while_loop(a);
            case AstKind::ForTo:
                return for_to(a);
            case AstKind::ForIn:
                return for_in(a);
            case AstKind::Try: {
                auto n = std::make_unique<Try>(a.line, a.column);
                n->body = compile(*a.kids[0]);
                n->handler = compile(*a.kids[1]);
                return n;
            }
            case AstKind::Return: {
                if (!fn->in_function) {
                    fail(a, L"\"return\" outside of a function");
                }
                auto n = std::make_unique<Return>(a.line, a.column);
                if (!a.kids.empty()) {
                    n->value = compile(*a.kids[0]);
                }
                return n;
            }
            case AstKind::Exit: {
                if (fn->loop_depth == 0) {
                    fail(a, L"\"exit\" outside of a loop");
                }
                auto n = std::make_unique<Exit>(a.line, a.column);
                if (!a.kids.empty()) {
                    n->value = compile(*a.kids[0]);
                }
                return n;
            }
            case AstKind::Continue:
                if (fn->loop_depth == 0) {
                    fail(a, L"\"continue\" outside of a loop");
                }
                return std::make_unique<Continue>(a.line, a.column);
            case AstKind::Throw: {
                auto n = std::make_unique<Throw>(a.line, a.column);
                if (!a.kids.empty()) {
                    n->value = compile(*a.kids[0]);
                }
                return n;
            }
            case AstKind::Function:
                return function_definition(a);
            case AstKind::Struct:
                return struct_definition(a);
            case AstKind::StructField:
            case AstKind::StructEvent:
                fail(a, L"Member outside of a structure");
            case AstKind::Reference:
                fail(a, L"\"&\" is only allowed before a call argument");
            case AstKind::ArrayLiteral: {
                auto n = std::make_unique<ArrayLiteral>(a.line, a.column);
                n->array_slot = new_slot();
                for (const AstPtr& e : a.kids) {
                    n->elements.push_back(compile(*e));
                }
                return n;
            }
            case AstKind::Case:
                return case_expression(a);
            case AstKind::PointLiteral:
                return point_literal(a);
        }
        fail(a, L"Unknown expression");
    }

    NodePtr block(const Ast& a) {
        if (a.kids.empty()) {
            return std::make_unique<Constant>(a.line, a.column, &undefined);
        }
        fn->blocks.emplace_back();
        auto n = std::make_unique<Sequence>(a.line, a.column);
        for (const AstPtr& e : a.kids) {
            n->items.push_back(compile(*e));
        }
        fn->blocks.pop_back();
        return n;
    }

    // A `local` at the top level of a script lives in a cell of the script's scope.
    NodePtr script_local_declaration(const Ast& a) {
        const std::wstring key = fold_case(a.text);
        GlobalThunk*& cell = scope->locals[key];
        if (!cell) {
            cell = new GlobalThunk(Name::intern(a.text.c_str()), &undefined);
            scope->cells->append(cell);
        }
        Binding b;
        b.global = true;
        b.thunk = keep(cell);
        fn->blocks.back()[key] = b;
        auto n = std::make_unique<Assign>(a.line, a.column);
        n->target = Assign::Target::Global;
        n->thunk = cell;
        n->value = a.kids.empty() ? std::make_unique<Constant>(a.line, a.column, &undefined)
                                  : compile(*a.kids[0]);
        return n;
    }

    NodePtr local_declaration(const Ast& a) {
        if (scope && !fn->in_function && fn->blocks.size() == 1) {
            return script_local_declaration(a);
        }
        auto n = std::make_unique<Assign>(a.line, a.column);
        n->value = a.kids.empty() ? std::make_unique<Constant>(a.line, a.column, &undefined)
                                  : compile(*a.kids[0]);
        n->target = Assign::Target::Local;
        n->slot = declare_local(a.text);
        n->declares = true;
        binding_of_slot(a.text).uses(&n->boxed);
        return n;
    }

    NodePtr global_declaration(const Ast& a) {
        GlobalThunk* thunk = global_cell(a.text);
        if (is_constglobalthunk(thunk)) {
            fail(a, L"Cannot redeclare the constant \"" + a.text + L"\"");
        }
        Binding b;
        b.global = true;
        b.thunk = thunk;
        fn->blocks.back()[fold_case(a.text)] = b;
        auto n = std::make_unique<GlobalDeclare>(a.line, a.column, thunk);
        if (!a.kids.empty()) {
            n->init = compile(*a.kids[0]);
        }
        return n;
    }

    static ArithFn arithmetic(const std::wstring& op) {
        if (op == L"+" || op == L"+=") {
            return arith_add;
        }
        if (op == L"-" || op == L"-=") {
            return arith_sub;
        }
        if (op == L"*" || op == L"*=") {
            return arith_mul;
        }
        if (op == L"/" || op == L"/=") {
            return arith_div;
        }
        if (op == L"^") {
            return arith_pow;
        }
        return nullptr;
    }

    NodePtr assignment(const Ast& a) {
        return store(a, *a.kids[0], arithmetic(a.text), [&] { return compile(*a.kids[1]); });
    }

    // An assignment at `a` to `target` of the value that `value()` compiles (called where the
    // value's evaluation belongs among the target's parts).
    template <typename ValueFn>
    NodePtr store(const Ast& a, const Ast& target, ArithFn op, ValueFn value) {
        auto n = std::make_unique<Assign>(a.line, a.column);
        n->op = op;
        switch (target.kind) {
            case AstKind::Identifier:
                n->value = value();
                if (fold_case(target.text) == L"this" && fn->self_struct) {
                    fail(target, L"Cannot assign to \"this\"");
                }
                assignment_target(target, target.text, *n);
                break;
            case AstKind::GlobalRef:
                n->value = value();
                n->target = Assign::Target::Global;
                n->thunk = global_cell(target.text);
                if (is_constglobalthunk(n->thunk)) {
                    fail(target, L"Cannot assign to the constant \"" + target.text + L"\"");
                }
                break;
            case AstKind::Property:
                n->target = Assign::Target::Property;
                n->slot = new_slot();
                n->object = compile(*target.kids[0]);
                n->property = Name::intern(target.text.c_str());
                n->value = value();
                break;
            case AstKind::Index:
                n->target = Assign::Target::Index;
                n->slot = new_slot();
                n->index_slot = new_slot();
                n->object = compile(*target.kids[0]);
                n->index = compile(*target.kids[1]);
                n->value = value();
                break;
            default:
                fail(target, L"Cannot assign to this expression");
        }
        return n;
    }

    NodePtr call(const Ast& a) {
        auto n = std::make_unique<Call>(a.line, a.column);
        const Ast& callee = *a.kids[0];
        n->callee_slot = new_slot();
        if (callee.kind == AstKind::Property) {
            n->kind = Call::Callee::Method;
            n->callee = compile(*callee.kids[0]);
            n->method = Name::intern(callee.text.c_str());
        } else if (callee.kind == AstKind::Identifier && !find_local(fn, fold_case(callee.text)) &&
                   self_member(callee.text) >= 0 &&
                   fn->self_struct->members[static_cast<std::size_t>(self_member(callee.text))]
                       .is_function) {
            n->kind = Call::Callee::SelfMethod;
            n->member = self_member(callee.text);
        } else {
            n->callee = compile(callee);
        }
        const std::size_t keyword_count = a.keywords.size();
        const std::size_t positional = a.kids.size() - 1 - keyword_count;
        n->arg_count = static_cast<int>(positional + (keyword_count ? 1 + 2 * keyword_count : 0));
        n->arg_base = new_slots(n->arg_count);
        for (std::size_t i = 1; i < a.kids.size(); ++i) {
            const Ast& arg = *a.kids[i];
            if (arg.kind != AstKind::Reference) {
                n->args.push_back(compile(arg));
                continue;
            }
            if (i > positional) {
                fail(arg, L"A keyword argument cannot be by reference");
            }
            // `&v`: the argument is a cell holding v; the value is written back to v after
            // the call.
            const Ast& target = *arg.kids[0];
            auto make = std::make_unique<MakeReference>(arg.line, arg.column);
            make->read = compile(target);
            n->args.push_back(std::move(make));
            const int slot = n->arg_base + static_cast<int>(i - 1);
            n->references.push_back({i - 1, store(arg, target, nullptr, [&]() -> NodePtr {
                                         return std::make_unique<ReferenceValue>(arg.line,
                                                                                 arg.column, slot);
                                     })});
        }
        for (const std::wstring& k : a.keywords) {
            n->keywords.push_back(Name::intern(k.c_str()));
        }
        return n;
    }

    // `[x, y, z]` constructs through its class, as `point3 x y z` would.
    NodePtr point_literal(const Ast& a) {
        auto n = std::make_unique<Call>(a.line, a.column);
        n->callee_slot = new_slot();
        n->callee = std::make_unique<Constant>(
            a.line, a.column, a.kids.size() == 2 ? &class_tag_Point2 : &class_tag_Point3);
        n->arg_count = static_cast<int>(a.kids.size());
        n->arg_base = new_slots(n->arg_count);
        for (const AstPtr& k : a.kids) {
            n->args.push_back(compile(*k));
        }
        return n;
    }

    NodePtr binary(const Ast& a) {
        static const std::unordered_map<std::wstring, Compare::Op> comparisons = {
            {L"==", Compare::Op::Eq}, {L"!=", Compare::Op::Ne}, {L"<", Compare::Op::Lt},
            {L">", Compare::Op::Gt},  {L"<=", Compare::Op::Le}, {L">=", Compare::Op::Ge}};
        auto cmp = comparisons.find(a.text);
        if (cmp != comparisons.end()) {
            auto n = std::make_unique<Compare>(a.line, a.column, cmp->second);
            n->left_slot = new_slot();
            n->left = compile(*a.kids[0]);
            n->right = compile(*a.kids[1]);
            return n;
        }
        auto n = std::make_unique<Binary>(a.line, a.column, arithmetic(a.text));
        n->left_slot = new_slot();
        n->left = compile(*a.kids[0]);
        n->right = compile(*a.kids[1]);
        return n;
    }

    NodePtr while_loop(const Ast& a) {
        const bool test_first = a.kind == AstKind::While;
        auto n = std::make_unique<While>(a.line, a.column, test_first);
        ++fn->loop_depth;
        n->condition = compile(*a.kids[test_first ? 0 : 1]);
        n->body = compile(*a.kids[test_first ? 1 : 0]);
        --fn->loop_depth;
        return n;
    }

    NodePtr for_to(const Ast& a) {
        auto n = std::make_unique<ForTo>(a.line, a.column);
        n->bound_slot = new_slots(3);
        n->result_slot = new_slot();
        n->collect = a.collect;
        n->from = compile(*a.kids[0]);
        n->to = compile(*a.kids[1]);
        if (a.kids[2]) {
            n->by = compile(*a.kids[2]);
        }
        fn->blocks.emplace_back();
        n->variable = declare_local(a.text);
        binding_of_slot(a.text).uses(&n->variable_boxed);
        ++fn->loop_depth;
        if (a.kids[3]) {
            n->where = compile(*a.kids[3]);
        }
        if (a.kids[4]) {
            n->while_condition = compile(*a.kids[4]);
        }
        n->body = compile(*a.kids[5]);
        --fn->loop_depth;
        fn->blocks.pop_back();
        return n;
    }

    NodePtr for_in(const Ast& a) {
        auto n = std::make_unique<ForIn>(a.line, a.column);
        n->collection_slot = new_slot();
        n->result_slot = new_slot();
        n->collect = a.collect;
        n->collection = compile(*a.kids[0]);
        fn->blocks.emplace_back();
        n->variable = declare_local(a.text);
        binding_of_slot(a.text).uses(&n->variable_boxed);
        if (!a.names.empty()) {
            n->index_variable = declare_local(a.names[0]);
            binding_of_slot(a.names[0]).uses(&n->index_boxed);
        }
        if (a.names.size() > 1) {
            n->filtered_variable = declare_local(a.names[1]);
            binding_of_slot(a.names[1]).uses(&n->filtered_boxed);
        }
        ++fn->loop_depth;
        if (a.kids[1]) {
            n->where = compile(*a.kids[1]);
        }
        if (a.kids[2]) {
            n->while_condition = compile(*a.kids[2]);
        }
        n->body = compile(*a.kids[3]);
        --fn->loop_depth;
        fn->blocks.pop_back();
        return n;
    }

    NodePtr case_expression(const Ast& a) {
        auto n = std::make_unique<Case>(a.line, a.column);
        n->subject_slot = new_slot();
        if (a.kids[0]) {
            n->subject = compile(*a.kids[0]);
        }
        for (std::size_t i = 1; i + 1 < a.kids.size(); i += 2) {
            n->labels.push_back(a.kids[i] ? compile(*a.kids[i]) : nullptr);
            n->values.push_back(compile(*a.kids[i + 1]));
        }
        return n;
    }

    // A definition (`fn`, `struct`) stores into a variable of its name in the current scope.
    std::unique_ptr<Assign> definition_target(const Ast& a) {
        auto n = std::make_unique<Assign>(a.line, a.column);
        const std::wstring key = fold_case(a.text);
        if (Binding* b = fn->blocks.back().count(key) ? &fn->blocks.back()[key] : nullptr) {
            n->target = b->global ? Assign::Target::Global : Assign::Target::Local;
            n->thunk = b->thunk;
            n->slot = b->slot;
            if (!b->global) {
                b->uses(&n->boxed);
            }
        } else if (!fn->in_function && fn->blocks.size() == 1) {
            n->target = Assign::Target::Global;
            n->thunk = global_cell(a.text);
            if (is_constglobalthunk(n->thunk)) {
                fail(a, L"Cannot redefine the constant \"" + a.text + L"\"");
            }
        } else {
            n->target = Assign::Target::Local;
            n->slot = declare_local(a.text);
            binding_of_slot(a.text).uses(&n->boxed);
        }
        return n;
    }

    // Compiles a function; `body` overrides the function's own body (field initialisers).
    // `captures` receives where its captured variables come from.
    FunctionCode* function_code(const Ast& a, StructDef* self_struct, const Ast* body,
                                std::vector<MakeFunction::Capture>* captures = nullptr) {
        FunctionState state;
        state.can_capture = captures != nullptr;
        state.enclosing = fn;
        state.code = keep(new FunctionCode());
        state.code->name = Name::intern(a.text.c_str());
        state.code->source = source;
        state.self_struct = self_struct;
        state.in_function = true;
        state.blocks.emplace_back();
        fn = &state;
        for (std::size_t p = 0; p < a.names.size(); ++p) {
            declare_local(a.names[p]);
            Binding& b = binding_of_slot(a.names[p]);
            b.parameter = true;
            // A by-reference parameter lives in the caller's cell.
            if (p < a.by_ref.size() && a.by_ref[p]) {
                b.box();
            }
        }
        state.code->by_ref_params = a.by_ref;
        state.code->mapped = a.mapped;
        state.code->positional_count = static_cast<int>(a.names.size());
        for (const std::wstring& k : a.keywords) {
            declare_local(k);
            binding_of_slot(k).parameter = true;
            state.code->keyword_names.push_back(Name::intern(k.c_str()));
        }
        for (std::size_t k = 0; k < a.keywords.size(); ++k) {
            const Ast* d = a.kids[1 + k].get();
            state.code->keyword_defaults.push_back(d ? compile(*d) : nullptr);
        }
        state.code->body = compile(body ? *body : *a.kids[0]);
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

    NodePtr function_definition(const Ast& a) {
        auto n = definition_target(a);
        std::vector<MakeFunction::Capture> captures;
        FunctionCode* code = function_code(a, nullptr, nullptr, &captures);
        auto make = std::make_unique<MakeFunction>(a.line, a.column, code->name, code);
        make->captures = std::move(captures);
        n->value = std::move(make);
        return n;
    }

    NodePtr struct_definition(const Ast& a) {
        auto n = definition_target(a);
        auto* def = keep(new StructDef(Name::intern(a.text.c_str())));
        for (const AstPtr& m : a.kids) {
            if (m->kind == AstKind::StructEvent) {
                continue;
            }
            Value* member_name = Name::intern(m->text.c_str());
            if (def->member_index(member_name) >= 0) {
                fail(*m, L"Duplicate member \"" + m->text + L"\"");
            }
            def->members.push_back({member_name, nullptr, m->kind == AstKind::Function});
        }
        std::size_t i = 0;
        for (const AstPtr& member : a.kids) {
            const Ast& m = *member;
            if (m.kind == AstKind::StructEvent) {
                Value*& handler = m.text == L"create" ? def->create_handler : def->clone_handler;
                if (handler) {
                    fail(m, L"Duplicate handler \"on " + m.text + L"\"");
                }
                Ast handler_fn(AstKind::Function, m.line, m.column);
                handler_fn.text = m.text;
                FunctionCode* code = function_code(handler_fn, def, m.kids[0].get());
                handler = new MAXScriptFunction(code->name, code);
                continue;
            }
            if (m.kind == AstKind::Function) {
                FunctionCode* code = function_code(m, def, nullptr);
                def->members[i].init = new MAXScriptFunction(code->name, code);
            } else if (!m.kids.empty()) {
                Ast init_fn(AstKind::Function, m.line, m.column);
                init_fn.text = m.text;
                FunctionCode* code = function_code(init_fn, def, m.kids[0].get());
                def->members[i].init = new MAXScriptFunction(code->name, code);
            }
            ++i;
        }
        n->value = std::make_unique<Constant>(a.line, a.column, def);
        return n;
    }
};

}  // namespace

FunctionCode* compile_top_level(const Ast& expr, const std::wstring& source, ScriptScope* scope) {
    return Compiler(source, scope).top_level(expr);
}
