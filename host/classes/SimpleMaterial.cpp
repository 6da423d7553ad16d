#include "host/classes/SimpleMaterial.h"

#include "Materials/Texmap.h"
#include "host/classes/HostClassDescs.h"

ClassDesc2* GetSimpleMaterialDesc() {
    static HostClassDesc<SimpleMaterial> desc(_M("Simple Material"), _M("SimpleMaterial"),
                                              MATERIAL_CLASS_ID, SIMPLEMATERIAL_CLASS_ID, TRUE);
    return &desc;
}

SimpleMaterial::~SimpleMaterial() {
    DeleteAllRefs();
}

void SimpleMaterial::GetClassName(MSTR& s, bool) const {
    s = _M("Simple Material");
}

void SimpleMaterial::Update(TimeValue t, Interval& valid) {
    if (map) {
        map->Update(t, valid);
    }
}

void SimpleMaterial::Reset() {
    DeleteReference(0);
}

Interval SimpleMaterial::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

RefTargetHandle SimpleMaterial::GetReference(int i) {
    return i == 0 ? map : nullptr;
}

// The slot takes only a texture map; anything else is refused and the slot keeps what it held.
void SimpleMaterial::SetReference(int i, RefTargetHandle rtarg) {
    auto* texmap = dynamic_cast<Texmap*>(rtarg);
    if (i == 0 && (!rtarg || (texmap && texmap->SuperClassID() == TEXMAP_CLASS_ID))) {
        map = texmap;
    }
}

RefResult SimpleMaterial::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                                           BOOL) {
    return REF_SUCCEED;
}

Animatable* SimpleMaterial::SubAnim(int i) {
    return i == 0 ? map : nullptr;
}

MSTR SimpleMaterial::SubAnimName(int i, bool localized) {
    return GetSubTexmapSlotName(i, localized);
}

Texmap* SimpleMaterial::GetSubTexmap(int i) {
    return i == 0 ? map : nullptr;
}

void SimpleMaterial::SetSubTexmap(int i, Texmap* m) {
    if (i == 0) {
        ReplaceReference(0, m);
    }
}

MSTR SimpleMaterial::GetSubTexmapSlotName(int i, bool) {
    return i == 0 ? MSTR(_M("Map")) : MSTR();
}

RefTargetHandle SimpleMaterial::Clone(RemapDir& remap) {
    auto* clone = new SimpleMaterial();
    *static_cast<MtlBase*>(clone) = *this;
    clone->ReplaceReference(0, remap.CloneRef(map));
    BaseClone(this, clone, remap);
    return clone;
}
