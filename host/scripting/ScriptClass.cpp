#include "host/scripting/ScriptClass.h"

#include <unordered_map>

#include "maxscript/maxwrapper/maxclasses.h"
#include "plugapi.h"
#include "ref.h"

ValueMetaClass class_tag_MAXClass(L"MAXClass");

namespace {

// The latest class value made for each class descriptor: each scene defines its classes again.
std::unordered_map<ClassDesc*, ScriptClass*>& latest_classes() {
    static auto* latest = new std::unordered_map<ClassDesc*, ScriptClass*>();
    return *latest;
}

}  // namespace

ScriptClass::ScriptClass(const MCHAR* class_name, ClassDesc* desc)
    : Value(&class_tag_MAXClass), name(class_name), cd(desc) {
    latest_classes()[desc] = this;
}

ScriptClass* ScriptClass::of(ReferenceTarget* obj) {
    for (const auto& [desc, cls] : latest_classes()) {
        if (cls->is_class_of(obj)) {
            return cls;
        }
    }
    return nullptr;
}

SClass_ID ScriptClass::super_class_id() const {
    return cd->SuperClassID();
}

Value* ScriptClass::apply(Value** args, int count, CallContext*) {
    const int positional = count_positional_args(args, count);
    check_arg_count_or_throw(name, 0, positional);
    auto* made = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    if (!made) {
        throw RuntimeError(std::wstring(L"Cannot create an object of class ") + name);
    }
    one_value_local(wrapper);
    MXS_Exit_ValueLocal_Scope scope;
    vl.wrapper = MAXClass::make_wrapper_for(made);
    auto* wrapper = static_cast<HostValue*>(vl.wrapper);
    try {
        for (int i = positional + 1; i + 1 < count; i += 2) {
            if (!wrapper->set_property(args[i], args[i + 1])) {
                throw RuntimeError(std::wstring(L"Unknown property for ") + name + L": ", args[i]);
            }
        }
    } catch (...) {
        made->DeleteThis();  // nothing refers to it yet
        throw;
    }
    return wrapper;
}

bool ScriptClass::is_class_of(ReferenceTarget* obj) {
    return obj && obj->ClassID() == cd->ClassID() && obj->SuperClassID() == cd->SuperClassID();
}

void define_script_class(const MCHAR* name, Value* cls) {
    Value* key = Name::intern(name);
    // Defined again (every scene installs its globals): the cell that compiled scripts already
    // read takes the value, so that no script keeps reading an earlier definition.
    Value* entry = globals->get(key);
    if (entry != nullptr && is_constglobalthunk(entry)) {
        static_cast<GlobalThunk*>(entry)->cell = cls;
        return;
    }
    globals->put(key, new ConstGlobalThunk(key, cls));
}
