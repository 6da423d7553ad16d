#include "host/dotnet/ScriptValueHolder.h"

#include "host/dotnet/NetType.h"
#include "host/dotnet/ObjectGraph.h"
#include "maxscript/maxscript.h"

namespace dotnet {

ScriptValueHolder::ScriptValueHolder(Value* v)
    : Object(type_named(L"dotNetMXSValue")), value(v), stored_epoch(current_epoch()) {
    note_script_holder(this);
}

void ScriptValueHolder::drop_dead_script_values() {
    Object::drop_dead_script_values();
    if (!holds_live_value(*this, stored_epoch)) {
        value = &undefined;
    }
}

Value* ScriptValueHolder::held() const {
    return holds_live_value(*this, stored_epoch) ? value : &undefined;
}

Value* ScriptValueHolder::script_property(const std::wstring& folded_name) const {
    return folded_name == L"value" ? held() : nullptr;
}

void ScriptValueHolder::each_script_value(const std::function<void(Value*)>& visit) const {
    visit(value);
}

ObjectRef make_script_value_holder(Value* v) {
    return std::make_shared<ScriptValueHolder>(v);
}

}  // namespace dotnet
