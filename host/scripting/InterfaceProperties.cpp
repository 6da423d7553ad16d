#include "host/scripting/InterfaceProperties.h"

#include "ifnpub.h"
#include "maxapi.h"
#include "standin/PublishedInterfaces.h"

namespace {

struct PublishedProperty {
    FPMixinInterface* owner = nullptr;
    FPPropDef* def = nullptr;
};

// The property `name` among the descriptions the object's own interfaces answer with: the
// class lists its interface IDs, the object serves each (GetInterface) and names its
// description (GetDescByID).
bool find_property(ReferenceTarget* target, Value* name, PublishedProperty& found) {
    ClassDesc* cd = FindPublishingClassDesc(target->SuperClassID(), target->ClassID());
    if (!cd) {
        return false;
    }
    for (int i = 0; i < cd->NumInterfaces(); ++i) {
        const Interface_ID id = cd->GetInterfaceAt(i)->GetID();
        auto* mixin = dynamic_cast<FPMixinInterface*>(target->GetInterface(id));
        FPInterfaceDesc* desc = mixin ? mixin->GetDescByID(id) : nullptr;
        if (!desc || desc == &FPInterface::nullInterface) {
            continue;
        }
        for (FPPropDef* prop : desc->props) {
            if (prop->internal_name && Name::intern(prop->internal_name) == name) {
                found.owner = mixin;
                found.def = prop;
                return true;
            }
        }
    }
    return false;
}

void check_value_type(const PublishedProperty& p) {
    if (p.def->prop_type != TYPE_VALUE) {
        throw RuntimeError(std::wstring(L"Unsupported type of published property ") +
                           p.def->internal_name);
    }
}

void check_status(FPStatus status, const PublishedProperty& p) {
    if (status != FPS_OK) {
        throw RuntimeError(std::wstring(L"Published property ") + p.def->internal_name +
                           L" failed with status " + std::to_wstring(status));
    }
}

}  // namespace

bool get_interface_property(ReferenceTarget* target, Value* name, Value*& result) {
    PublishedProperty p;
    if (!find_property(target, name, p)) {
        return false;
    }
    check_value_type(p);
    FPValue value;
    check_status(p.owner->Invoke(p.def->getter_ID, GetCOREInterface()->GetTime(), value), p);
    result = value.v ? value.v : &undefined;
    return true;
}

bool set_interface_property(ReferenceTarget* target, Value* name, Value* v) {
    PublishedProperty p;
    if (!find_property(target, name, p)) {
        return false;
    }
    if (p.def->setter_ID == FP_NO_FUNCTION) {
        throw RuntimeError(std::wstring(L"Published property ") + p.def->internal_name +
                           L" is read-only");
    }
    check_value_type(p);
    FPParams args(1, TYPE_VALUE, v);
    FPValue ignored;
    check_status(p.owner->Invoke(p.def->setter_ID, GetCOREInterface()->GetTime(), ignored, &args),
                 p);
    return true;
}
