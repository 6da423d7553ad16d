// The host's multi/sub-object material: a list of sub-materials, each with a material ID and a
// name. Scripts make and edit it; the scene file format cannot hold a list of references whose
// length it learns only from the object, so scenes holding one are not saved (the writer names
// the class it does not know).
#pragma once

#include <vector>

#include "Materials/Mtl.h"
#include "iparamb2.h"

// The multi/sub-object material's class ID in the host.
#define MULTI_CLASS_ID 0x200

class MultiMaterial : public Mtl {
public:
    // The most sub-materials one holds, as the host's editor allows.
    static constexpr int kMaxSubs = 1000;

    // Ten sub-materials, each a new standard material, with IDs 1 to 10.
    MultiMaterial();
    ~MultiMaterial() override;

    Class_ID ClassID() override { return Class_ID(MULTI_CLASS_ID, 0); }
    void GetClassName(MSTR& s, bool localized = true) const override;

    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue t) override;

    int NumRefs() override { return NumSubMtls(); }
    RefTargetHandle GetReference(int i) override;
    // Each slot takes a material or nothing.
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

    int NumSubs() override { return NumSubMtls(); }
    Animatable* SubAnim(int i) override { return GetSubMtl(i); }
    int SubNumToRefNum(int i) override { return i >= 0 && i < NumSubMtls() ? i : -1; }

    int NumSubMtls() override { return static_cast<int>(subs.size()); }
    Mtl* GetSubMtl(int i) override;
    void SetSubMtl(int i, Mtl* m) override;

    // Grows with new standard materials (IDs following the highest) or drops the last ones;
    // n is clamped to 1..kMaxSubs.
    void SetNumSubs(int n);
    int GetSubID(int i) const { return ids.at(static_cast<std::size_t>(i)); }
    void SetSubID(int i, int id) { ids.at(static_cast<std::size_t>(i)) = id; }
    const MSTR& GetSubName(int i) const { return names.at(static_cast<std::size_t>(i)); }
    void SetSubName(int i, const MSTR& text) { names.at(static_cast<std::size_t>(i)) = text; }

    RefTargetHandle Clone(RemapDir& remap) override;

private:
    std::vector<RefTargetHandle> subs;
    std::vector<int> ids;
    std::vector<MSTR> names;
};

ClassDesc2* GetMultiMaterialDesc();
