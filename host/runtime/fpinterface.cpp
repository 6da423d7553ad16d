// Function publishing: descriptions built from their varargs lists, calls through Invoke, and
// the registry of descriptions that lets the host find the interfaces of an object's class.
#include "ifnpub.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <vector>

#include "standin/PublishedInterfaces.h"

namespace {

// Every live description with a class descriptor, in the order they were built.
struct DescRegistry {
    std::mutex mutex;
    std::vector<FPInterfaceDesc*> descs;
};

DescRegistry& Registry() {
    static DescRegistry registry;
    return registry;
}

bool NamesEqualIgnoringCase(const MCHAR* a, const MCHAR* b) {
    for (; *a != L'\0' && *b != L'\0'; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace

FPValue::FPValue(int paramType, ...) {
    va_list ap;
    va_start(ap, paramType);
    LoadVA(paramType, ap);
    va_end(ap);
}

void FPValue::Load(int paramType, ...) {
    va_list ap;
    va_start(ap, paramType);
    LoadVA(paramType, ap);
    va_end(ap);
}

void FPValue::LoadVA(int paramType, va_list ap) {
    Init();
    type = paramType;
    switch (paramType) {
        case TYPE_INT:
        case TYPE_BOOL:
            i = va_arg(ap, int);
            break;
        case TYPE_FLOAT:
            f = static_cast<float>(va_arg(ap, double));
            break;
        case TYPE_VALUE:
            v = va_arg(ap, Value*);
            break;
        default:
            ptr = va_arg(ap, void*);
            break;
    }
}

void FPValue::Init() {
    type = TYPE_VALUE;
    v = nullptr;
}

FPParams::FPParams(int count, ...) {
    va_list ap;
    va_start(ap, count);
    for (int n = 0; n < count; ++n) {
        FPValue value;
        value.LoadVA(va_arg(ap, int), ap);
        params.append(value);
    }
    va_end(ap);
}

FPInterfaceDesc FPInterface::nullInterface;

FPStatus FPInterface::Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) {
    FPParams none;
    return _dispatch_fn(fid, t, result, p ? p : &none);
}

FPStatus FPInterface::Invoke(FunctionID fid, FPValue& result, FPParams* p) {
    return Invoke(fid, 0, result, p);
}

FPStatus FPInterface::Invoke(FunctionID fid, TimeValue t, FPParams* p) {
    FPValue ignored;
    return Invoke(fid, t, ignored, p);
}

FunctionID FPInterface::FindFn(const MCHAR* name) {
    FPInterfaceDesc* desc = GetDesc();
    if (!desc || !name) {
        return FP_NO_FUNCTION;
    }
    for (FPFunctionDef* fn : desc->functions) {
        if (fn->internal_name && NamesEqualIgnoringCase(fn->internal_name, name)) {
            return fn->ID;
        }
    }
    return FP_NO_FUNCTION;
}

FPStatus FPInterface::_dispatch_fn(FunctionID, TimeValue, FPValue&, FPParams*) {
    return FPS_NO_SUCH_FUNCTION;
}

Interface_ID FPMixinInterface::GetID() {
    FPInterfaceDesc* desc = GetDesc();
    return desc ? desc->GetID() : Interface_ID(0, 0);
}

FPInterfaceDesc* FPMixinInterface::GetDescByID(Interface_ID id) {
    FPInterfaceDesc* desc = GetDesc();
    return desc && desc->GetID() == id ? desc : &FPInterface::nullInterface;
}

FPInterfaceDesc::FPInterfaceDesc(Interface_ID id, const MCHAR* int_name, StringResID descr,
                                 ClassDesc* classDesc, ULONG flag, ...)
    : ID(id), internal_name(int_name), description(descr), cd(classDesc), flags(flag) {
    va_list ap;
    va_start(ap, flag);
    Load(ap);
    va_end(ap);
    if (cd) {
        cd->AddInterface(this);
        DescRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.descs.push_back(this);
    }
}

FPInterfaceDesc::~FPInterfaceDesc() {
    if (cd) {
        cd->RemoveInterface(this);
        DescRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& descs = registry.descs;
        descs.erase(std::remove(descs.begin(), descs.end(), this), descs.end());
    }
    for (FPFunctionDef* fn : functions) {
        for (FPParamDef* param : fn->params) {
            delete param;
        }
        delete fn;
    }
    for (FPPropDef* prop : props) {
        delete prop;
    }
}

// Functions until `properties` or p_end; then properties until p_end. `enums` ends the
// published part as well: no enumeration is read.
void FPInterfaceDesc::Load(va_list ap) {
    int tag = va_arg(ap, int);
    while (tag != p_end && tag != properties && tag != enums) {
        auto* fn = new FPFunctionDef;
        fn->ID = tag;
        fn->internal_name = va_arg(ap, const MCHAR*);
        fn->description = va_arg(ap, StringResID);
        fn->result_type = va_arg(ap, int);
        fn->flags = static_cast<ULONG>(va_arg(ap, int));
        const int argCount = va_arg(ap, int);
        for (int n = 0; n < argCount; ++n) {
            auto* param = new FPParamDef;
            param->internal_name = va_arg(ap, const MCHAR*);
            param->description = va_arg(ap, StringResID);
            param->type = va_arg(ap, int);
            fn->params.Append(1, &param);
        }
        functions.Append(1, &fn);
        tag = va_arg(ap, int);
    }
    if (tag != properties) {
        return;
    }
    tag = va_arg(ap, int);
    while (tag != p_end && tag != enums) {
        auto* prop = new FPPropDef;
        prop->getter_ID = tag;
        prop->setter_ID = va_arg(ap, FunctionID);
        prop->internal_name = va_arg(ap, const MCHAR*);
        prop->description = va_arg(ap, StringResID);
        prop->prop_type = va_arg(ap, int);
        props.Append(1, &prop);
        tag = va_arg(ap, int);
    }
}

FPFunctionDef* FPInterfaceDesc::GetFnDef(FunctionID fid) {
    for (FPFunctionDef* fn : functions) {
        if (fn->ID == fid) {
            return fn;
        }
    }
    return nullptr;
}

void ClassDesc::AddInterface(FPInterfaceDesc* fpi) {
    if (fpi && std::find(interfaces.begin(), interfaces.end(), fpi) == interfaces.end()) {
        interfaces.push_back(fpi);
    }
}

void ClassDesc::ClearInterfaces() {
    interfaces.clear();
}

void ClassDesc::RemoveInterface(FPInterfaceDesc* fpi) {
    interfaces.erase(std::remove(interfaces.begin(), interfaces.end(), fpi), interfaces.end());
}

int ClassDesc::NumInterfaces() const {
    return static_cast<int>(interfaces.size());
}

FPInterfaceDesc* ClassDesc::GetInterfaceAt(int i) const {
    if (i < 0 || i >= NumInterfaces()) {
        return nullptr;
    }
    return interfaces[static_cast<std::size_t>(i)];
}

FPInterfaceDesc* ClassDesc::GetInterface(Interface_ID id) const {
    for (FPInterfaceDesc* desc : interfaces) {
        if (desc->GetID() == id) {
            return desc;
        }
    }
    return nullptr;
}

FPInterfaceDesc* ClassDesc::GetInterface(const MCHAR* name) const {
    for (FPInterfaceDesc* desc : interfaces) {
        if (name && desc->internal_name && NamesEqualIgnoringCase(desc->internal_name, name)) {
            return desc;
        }
    }
    return nullptr;
}

ClassDesc* FindPublishingClassDesc(SClass_ID superClassID, const Class_ID& classID) {
    DescRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (FPInterfaceDesc* desc : registry.descs) {
        if (desc->cd->SuperClassID() == superClassID && desc->cd->ClassID() == classID) {
            return desc->cd;
        }
    }
    return nullptr;
}
