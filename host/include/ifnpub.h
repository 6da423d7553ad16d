// Function publishing: interfaces that scripts reach on an object. An interface is described
// once per class by a static FPInterfaceDesc, built from a varargs list and registered with
// the class descriptor. A mixin interface is a base of the object itself, served through the
// object's GetInterface; calls reach it through Invoke, which hands them to its _dispatch_fn.
#pragma once

#include <cstdarg>

#include "baseinterface.h"
#include "containers/Array.h"
#include "iparamb2.h"
#include "paramtype.h"
#include "tab.h"

class ClassDesc;
class FPInterfaceDesc;
class Value;

typedef int FunctionID;
typedef int FPStatus;

// Results of a dispatched call.
#define FPS_FAIL 0
#define FPS_OK 1
#define FPS_NO_SUCH_FUNCTION -1

// The setter ID of a read-only property.
#define FP_NO_FUNCTION (FunctionID(-1))

// Interface flags (the descriptor's flag argument).
#define FP_ACTIONS 0x0001
#define FP_MIXIN 0x0002
#define FP_CORE 0x0004
#define FP_STATIC_METHODS 0x0008

// Section tags of a descriptor's varargs list, after its functions: `properties` starts the
// property definitions, `enums` the enumerations. The list ends with p_end. The values lie
// outside the range of function IDs.
enum FPDescTags {
    properties = 0x7FFF1000,
    enums,
};

// One value passed to or returned from a published function. `type` says which member is
// loaded; TYPE_VALUE carries a script value (its lifetime is the caller's concern).
class FPValue : public MaxHeapOperators {
public:
    FPValue() = default;
    // As Load.
    FPValue(int paramType, ...);

    // Loads one value of the given type from the variable arguments: TYPE_INT and TYPE_BOOL
    // an int, TYPE_FLOAT a double (floats are promoted), TYPE_VALUE a Value*.
    void Load(int paramType, ...);
    void LoadVA(int paramType, va_list ap);
    // Back to no value (TYPE_VALUE with a null pointer).
    void Init();
    void Free() { Init(); }

    int type = TYPE_VALUE;
    union {
        Value* v = nullptr;
        int i;
        float f;
        void* ptr;
    };
};

// The arguments of a published call, in order.
class FPParams : public MaxHeapOperators {
public:
    FPParams() = default;
    // count values, each given as a type code and its value as FPValue::Load takes them.
    FPParams(int count, ...);

    MaxSDK::Array<FPValue> params;
};

// One parameter of a published function.
struct FPParamDef : public MaxHeapOperators {
    const MCHAR* internal_name = nullptr;
    StringResID description = 0;
    int type = TYPE_VALUE;
};

// One published function.
struct FPFunctionDef : public MaxHeapOperators {
    FunctionID ID = FP_NO_FUNCTION;
    const MCHAR* internal_name = nullptr;
    StringResID description = 0;
    int result_type = TYPE_VALUE;
    ULONG flags = 0;
    Tab<FPParamDef*> params;
};

// One published property: a getter and an optional setter function.
struct FPPropDef : public MaxHeapOperators {
    FunctionID getter_ID = FP_NO_FUNCTION;
    FunctionID setter_ID = FP_NO_FUNCTION;
    const MCHAR* internal_name = nullptr;
    StringResID description = 0;
    int prop_type = TYPE_VALUE;
};

class FPInterface : public BaseInterface {
public:
    // The interface's published description; null while none is registered.
    virtual FPInterfaceDesc* GetDesc() { return nullptr; }

    // Calls published function fid: the call goes to _dispatch_fn. A null parameter list is
    // an empty one. The result holder receives the function's result.
    FPStatus Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* p = nullptr);
    FPStatus Invoke(FunctionID fid, FPValue& result, FPParams* p = nullptr);
    FPStatus Invoke(FunctionID fid, TimeValue t = 0, FPParams* p = nullptr);

    // The ID of the function called name in the description, or FP_NO_FUNCTION.
    FunctionID FindFn(const MCHAR* name);

    // The empty description: what a lookup answers for an interface it does not know.
    static FPInterfaceDesc nullInterface;

protected:
    // Runs function fid; FPS_NO_SUCH_FUNCTION when the interface has none with that ID.
    virtual FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p);
};

class FPMixinInterface : public FPInterface {
public:
    // The ID of the interface's description (0, 0 without one).
    Interface_ID GetID() override;
    // The description of the interface with the given ID among the object's mixins.
    virtual FPInterfaceDesc* GetDescByID(Interface_ID id);
};

// The description of a published interface. The constructor reads the list
//   functions:  id, internal name, description ID, result type, flags, argument count,
//               then per argument: internal name, description ID, type
//   `properties`, then per property: getter ID, setter ID (FP_NO_FUNCTION when read-only),
//               internal name, description ID, type
//   p_end
// and registers the description with cd (when not null). The description must outlive every
// object that serves the interface; its destructor withdraws it from cd.
class FPInterfaceDesc : public FPInterface {
public:
    FPInterfaceDesc() = default;
    FPInterfaceDesc(Interface_ID id, const MCHAR* int_name, StringResID descr, ClassDesc* cd,
                    ULONG flag, ...);
    ~FPInterfaceDesc() override;
    FPInterfaceDesc(const FPInterfaceDesc&) = delete;
    FPInterfaceDesc& operator=(const FPInterfaceDesc&) = delete;

    FPInterfaceDesc* GetDesc() override { return this; }
    Interface_ID GetID() override { return ID; }
    // The definition of function fid, or null.
    FPFunctionDef* GetFnDef(FunctionID fid);

    Interface_ID ID = Interface_ID(0, 0);
    const MCHAR* internal_name = nullptr;
    StringResID description = 0;
    ClassDesc* cd = nullptr;
    ULONG flags = 0;
    Tab<FPFunctionDef*> functions;
    Tab<FPPropDef*> props;

private:
    void Load(va_list ap);
};
