#include "host/classes/MultiMaterial.h"

#include <algorithm>

#include "host/classes/HostClassDescs.h"
#include "host/classes/StandardMaterial.h"

ClassDesc2* GetMultiMaterialDesc() {
    static HostClassDesc<MultiMaterial> desc(_M("Multi/Sub-Object"), _M("MultiMaterial"),
                                             MATERIAL_CLASS_ID, Class_ID(MULTI_CLASS_ID, 0), TRUE);
    return &desc;
}

MultiMaterial::MultiMaterial() {
    SetNumSubs(10);
}

MultiMaterial::~MultiMaterial() {
    DeleteAllRefs();
}

void MultiMaterial::GetClassName(MSTR& s, bool) const {
    s = _M("Multi/Sub-Object");
}

void MultiMaterial::Update(TimeValue t, Interval& valid) {
    for (RefTargetHandle sub : subs) {
        if (auto* m = dynamic_cast<Mtl*>(sub)) {
            m->Update(t, valid);
        }
    }
}

void MultiMaterial::Reset() {
    DeleteAllRefs();
    subs.clear();
    ids.clear();
    names.clear();
    SetNumSubs(10);
}

Interval MultiMaterial::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

RefTargetHandle MultiMaterial::GetReference(int i) {
    return i >= 0 && i < NumSubMtls() ? subs[static_cast<std::size_t>(i)] : nullptr;
}

void MultiMaterial::SetReference(int i, RefTargetHandle rtarg) {
    auto* mtl = dynamic_cast<Mtl*>(rtarg);
    if (i >= 0 && i < NumSubMtls() &&
        (!rtarg || (mtl && mtl->SuperClassID() == MATERIAL_CLASS_ID))) {
        subs[static_cast<std::size_t>(i)] = mtl;
    }
}

Mtl* MultiMaterial::GetSubMtl(int i) {
    return dynamic_cast<Mtl*>(GetReference(i));
}

void MultiMaterial::SetSubMtl(int i, Mtl* m) {
    if (i >= 0 && i < NumSubMtls()) {
        ReplaceReference(i, m);
    }
}

void MultiMaterial::SetNumSubs(int n) {
    n = std::clamp(n, 1, kMaxSubs);
    while (NumSubMtls() > n) {
        DeleteReference(NumSubMtls() - 1);
        subs.pop_back();
        ids.pop_back();
        names.pop_back();
    }
    while (NumSubMtls() < n) {
        const int id = ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end()) + 1;
        subs.push_back(nullptr);
        ids.push_back(id);
        names.emplace_back();
        auto* made = new StandardMaterial();
        made->SetName(MSTR((L"Material #" + std::to_wstring(id)).c_str()));
        ReplaceReference(NumSubMtls() - 1, made);
    }
}

RefTargetHandle MultiMaterial::Clone(RemapDir& remap) {
    auto* clone = new MultiMaterial();
    *static_cast<MtlBase*>(clone) = *this;
    clone->SetNumSubs(NumSubMtls());
    for (int i = 0; i < NumSubMtls(); ++i) {
        clone->ReplaceReference(i, remap.CloneRef(subs[static_cast<std::size_t>(i)]));
    }
    clone->ids = ids;
    clone->names = names;
    BaseClone(this, clone, remap);
    return clone;
}
