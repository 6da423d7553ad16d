#include "host/maxscript/FunctionGroup.h"

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"

namespace mxs::detail {

namespace {

ValueMetaClass class_tag_FunctionGroup(L"Interface");

}  // namespace

FunctionGroup::FunctionGroup(const MCHAR* name)
    : HostValue(&class_tag_FunctionGroup), group_name(name) {}

void FunctionGroup::add_function(const MCHAR* name, primitive_fn fn) {
    members[fold_case(name)] = Member{new Primitive(name, fn), nullptr};
}

void FunctionGroup::add_property(const MCHAR* name, primitive_fn getter) {
    members[fold_case(name)] = Member{nullptr, getter};
}

Value* FunctionGroup::get_property(Value* name) {
    const auto found = members.find(fold_case(static_cast<String*>(name)->text));
    if (found == members.end()) {
        return nullptr;
    }
    if (found->second.function) {
        return found->second.function;
    }
    return found->second.getter(nullptr, 0);
}

void FunctionGroup::gc_trace() {
    for (const auto& [name, member] : members) {
        if (member.function) {
            mark(member.function);
        }
    }
}

void FunctionGroup::sprin1(CharStream* s) {
    s->puts(L"<Interface:" + group_name + L">");
}

FunctionGroup* define_function_group(const MCHAR* name) {
    auto* group = new FunctionGroup(name);
    define_constant(name, group);
    return group;
}

}  // namespace mxs::detail
