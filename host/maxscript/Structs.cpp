#include "host/maxscript/PrintDepth.h"
#include "host/maxscript/ScriptCalls.h"
#include "host/maxscript/StackRoot.h"
#include "host/maxscript/StructMembers.h"
#include "maxscript/maxscript.h"

using mxs::detail::call_script_function;
using mxs::detail::PrintDepth;
using mxs::detail::StackRoot;

namespace mxs::detail {

Value* definition_function(StructDef* def, Value* name) {
    const int m = def->member_index(name);
    if (m < 0 || !def->members[static_cast<std::size_t>(m)].is_function) {
        return nullptr;
    }
    return new StructMethod(def, def->members[static_cast<std::size_t>(m)].init);
}

void check_member_access(StructDef* def, int member, const Value* accessor) {
    const StructDef::Member& m = def->members[static_cast<std::size_t>(member)];
    if (!m.is_private || accessor == def ||
        (accessor != nullptr && is_struct(accessor) &&
         static_cast<const Struct*>(accessor)->definition == def)) {
        return;
    }
    throw RuntimeError(
        L"Attempting to access private member: \"" + std::wstring(m.name->to_string()) + L"\" in: ",
        def);
}

// Raising an error is our choice: the documentation does not say what a field read through
// the definition gives.
void no_instance_for_field(StructDef* def, int member) {
    throw RuntimeError(
        L"No structure instance to hold the member \"" +
            std::wstring(def->members[static_cast<std::size_t>(member)].name->to_string()) +
            L"\" of ",
        def);
}

}  // namespace mxs::detail

ValueMetaClass class_tag_StructDef(L"StructDef");
ValueMetaClass class_tag_Struct(L"Struct");
ValueMetaClass class_tag_StructMethod(L"StructMethod");

StructDef::StructDef(Value* struct_name, std::wstring spelled_name)
    : Value(&class_tag_StructDef), name(struct_name), spelled(std::move(spelled_name)) {}

int StructDef::member_index(const Value* member_name) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member_name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Value* StructDef::apply(Value** arglist, int count, CallContext*) {
    auto* inst = new Struct(this);
    StackRoot keep(inst);
    for (std::size_t i = 0; i < members.size(); ++i) {
        inst->member_data[i] = members[i].is_function ? members[i].init : &undefined;
    }
    const int positional = count_positional_args(arglist, count);
    int next_field = 0;
    std::vector<bool> given(members.size(), false);
    for (int a = 0; a < positional; ++a) {
        while (next_field < static_cast<int>(members.size()) &&
               members[static_cast<std::size_t>(next_field)].is_function) {
            ++next_field;
        }
        if (next_field >= static_cast<int>(members.size())) {
            throw RuntimeError(L"Too many arguments for constructor of ", this);
        }
        mxs::detail::check_member_access(this, next_field, nullptr);
        inst->member_data[static_cast<std::size_t>(next_field)] = arglist[a];
        given[static_cast<std::size_t>(next_field)] = true;
        ++next_field;
    }
    for (int a = positional + 1; a + 1 < count; a += 2) {
        const int index = member_index(arglist[a]);
        if (index < 0 || members[static_cast<std::size_t>(index)].is_function) {
            throw RuntimeError(L"Unknown keyword argument for constructor: ", arglist[a]);
        }
        mxs::detail::check_member_access(this, index, nullptr);
        inst->member_data[static_cast<std::size_t>(index)] = arglist[a + 1];
        given[static_cast<std::size_t>(index)] = true;
    }
    // Initialisers run in declaration order for the fields the caller did not give.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        if (!m.is_function && m.init && !given[i]) {
            inst->member_data[i] =
                call_script_function(static_cast<MAXScriptFunction*>(m.init), nullptr, 0, inst);
        }
    }
    if (create_handler) {
        call_script_function(static_cast<MAXScriptFunction*>(create_handler), nullptr, 0, inst);
    }
    return inst;
}

Value* StructDef::copy_of(Struct* original) {
    auto* inst = new Struct(this);
    StackRoot keep(inst);
    inst->member_data = original->member_data;
    if (clone_handler) {
        call_script_function(static_cast<MAXScriptFunction*>(clone_handler), nullptr, 0, inst);
    }
    return inst;
}

void StructDef::gc_trace() {
    mark(name);
    for (const Member& m : members) {
        mark(m.name);
        mark(m.init);
    }
    mark(create_handler);
    mark(clone_handler);
}

void StructDef::sprin1(CharStream* s) {
    s->puts(L"#Struct:");
    s->puts(spelled.c_str());
}

Struct::Struct(StructDef* def)
    : Value(&class_tag_Struct), definition(def), member_data(def->members.size(), nullptr) {}

void Struct::gc_trace() {
    mark(definition);
    for (Value* v : member_data) {
        mark(v);
    }
}

void Struct::sprin1(CharStream* s) {
    PrintDepth nested;
    if (nested.too_deep()) {
        s->puts(L"...");
        return;
    }
    s->puts(L"(");
    s->puts(definition->spelled.c_str());
    for (std::size_t i = 0; i < member_data.size(); ++i) {
        if (definition->members[i].is_function || definition->members[i].is_private) {
            continue;
        }
        s->puts(L" ");
        s->puts(definition->members[i].spelled.c_str());
        s->puts(L":");
        member_data[i]->sprin1(s);
    }
    s->puts(L")");
}

StructMethod::StructMethod(Value* inst, Value* fn)
    : Value(&class_tag_StructMethod), instance(inst), function(fn) {}

Value* StructMethod::apply(Value** arglist, int count, CallContext* cc) {
    if (function->tag == &class_tag_MAXScriptFunction) {
        return call_script_function(static_cast<MAXScriptFunction*>(function), arglist, count,
                                    instance);
    }
    return function->apply(arglist, count, cc);
}

void StructMethod::gc_trace() {
    mark(instance);
    mark(function);
}

void StructMethod::sprin1(CharStream* s) {
    function->sprin1(s);
}
