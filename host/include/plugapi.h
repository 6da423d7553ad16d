// Class descriptors: how the host learns a plug-in class's identity and creates its objects.
#pragma once

#include <vector>

#include "maxheap.h"
#include "maxtypes.h"

class FPInterface;
class FPInterfaceDesc;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class ReferenceMaker;

// The host's category text of compositor maps in its lists of texture maps.
CoreExport extern const MCHAR* const TEXMAP_CAT_COMP;

class ClassDesc : public MaxHeapOperators {
public:
    virtual ~ClassDesc() = default;

    // TRUE when users can create the class.
    virtual int IsPublic() = 0;
    // A new object on the host heap; loading is TRUE when the object is about to be filled from
    // a scene file.
    virtual void* Create(BOOL loading = FALSE) = 0;
    // The display name, localized.
    virtual const MCHAR* ClassName() = 0;
    virtual const MCHAR* NonLocalizedClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    // The class's fixed name in the scripting language; null when it has none.
    virtual const MCHAR* InternalName() { return nullptr; }
    // The module that holds the class's resources.
    virtual HINSTANCE HInstance() { return nullptr; }

    // Parameter-block descriptors of the class (ClassDesc2 keeps them).
    virtual int NumParamBlockDescs() { return 0; }
    virtual ParamBlockDesc2* GetParamBlockDesc(int i) {
        (void)i;
        return nullptr;
    }
    virtual ParamBlockDesc2* GetParamBlockDescByID(BlockID id) {
        (void)id;
        return nullptr;
    }
    virtual void AddParamBlockDesc(ParamBlockDesc2* pbd) { (void)pbd; }
    virtual void MakeAutoParamBlocks(ReferenceMaker* owner) { (void)owner; }
    virtual bool SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc = nullptr) {
        (void)pbd, (void)proc;
        return false;
    }

    // Published interfaces of the class, in registration order. Each description registers
    // itself here when it is built.
    CoreExport void AddInterface(FPInterfaceDesc* fpi);
    CoreExport void ClearInterfaces();
    CoreExport int NumInterfaces() const;
    // Interface i, or null outside 0 .. NumInterfaces()-1.
    CoreExport FPInterfaceDesc* GetInterfaceAt(int i) const;
    // The interface with this ID, or with this internal name (compared without regard to
    // case); null when the class publishes none.
    CoreExport FPInterfaceDesc* GetInterface(Interface_ID id) const;
    CoreExport FPInterfaceDesc* GetInterface(const MCHAR* name) const;
    // Withdraws one description (a description being destroyed).
    CoreExport void RemoveInterface(FPInterfaceDesc* fpi);

private:
    std::vector<FPInterfaceDesc*> interfaces;
};
