#include "host/classes/StandardMaterial.h"

#include "Materials/Texmap.h"
#include "host/classes/HostClassDescs.h"

namespace {

struct Slot {
    const MCHAR* shown;
    const MCHAR* script;
};

constexpr Slot kSlotNames[StandardMaterial::kSlots] = {
    {_M("Ambient Color"), _M("ambient")},
    {_M("Diffuse Color"), _M("diffuse")},
    {_M("Specular Color"), _M("specular")},
    {_M("Glossiness"), _M("glossiness")},
    {_M("Specular Level"), _M("specularLevel")},
    {_M("Self-Illumination"), _M("selfIllum")},
    {_M("Opacity"), _M("opacity")},
    {_M("Filter Color"), _M("filter")},
    {_M("Bump"), _M("bump")},
    {_M("Reflection"), _M("reflection")},
    {_M("Refraction"), _M("refraction")},
    {_M("Displacement"), _M("displacement")},
};

bool InRange(int i) {
    return i >= 0 && i < StandardMaterial::kSlots;
}

}  // namespace

ClassDesc2* GetStandardMaterialDesc() {
    static HostClassDesc<StandardMaterial> desc(_M("Standard"), _M("StandardMaterial"),
                                                MATERIAL_CLASS_ID, Class_ID(DMTL_CLASS_ID, 0),
                                                TRUE);
    return &desc;
}

StandardMaterial::StandardMaterial() {
    SetDefaults();
}

StandardMaterial::~StandardMaterial() {
    DeleteAllRefs();
}

void StandardMaterial::GetClassName(MSTR& s, bool) const {
    s = _M("Standard");
}

void StandardMaterial::Update(TimeValue t, Interval& valid) {
    for (Texmap* map : maps) {
        if (map) {
            map->Update(t, valid);
        }
    }
}

void StandardMaterial::Reset() {
    for (int i = 0; i < kSlots; ++i) {
        DeleteReference(i);
    }
    SetDefaults();
}

void StandardMaterial::SetDefaults() {
    colors[kAmbient] = Color(150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f);
    colors[kDiffuse] = Color(150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f);
    colors[kSpecular] = Color(229.0f / 255.0f, 229.0f / 255.0f, 229.0f / 255.0f);
    amounts[kOpacity] = 100.0f;
    amounts[kGlossiness] = 10.0f;
    amounts[kSpecularLevel] = 0.0f;
}

Interval StandardMaterial::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

RefTargetHandle StandardMaterial::GetReference(int i) {
    return InRange(i) ? maps[i] : nullptr;
}

void StandardMaterial::SetReference(int i, RefTargetHandle rtarg) {
    auto* texmap = dynamic_cast<Texmap*>(rtarg);
    if (InRange(i) && (!rtarg || (texmap && texmap->SuperClassID() == TEXMAP_CLASS_ID))) {
        maps[i] = texmap;
    }
}

MSTR StandardMaterial::SubAnimName(int i, bool localized) {
    return GetSubTexmapSlotName(i, localized);
}

Texmap* StandardMaterial::GetSubTexmap(int i) {
    return InRange(i) ? maps[i] : nullptr;
}

void StandardMaterial::SetSubTexmap(int i, Texmap* m) {
    if (InRange(i)) {
        ReplaceReference(i, m);
    }
}

MSTR StandardMaterial::GetSubTexmapSlotName(int i, bool) {
    return InRange(i) ? MSTR(kSlotNames[i].shown) : MSTR();
}

RefTargetHandle StandardMaterial::Clone(RemapDir& remap) {
    auto* clone = new StandardMaterial();
    *static_cast<MtlBase*>(clone) = *this;
    for (int i = 0; i < kColors; ++i) {
        clone->colors[i] = colors[i];
    }
    for (int i = 0; i < kAmounts; ++i) {
        clone->amounts[i] = amounts[i];
    }
    for (int i = 0; i < kSlots; ++i) {
        clone->ReplaceReference(i, remap.CloneRef(maps[i]));
    }
    BaseClone(this, clone, remap);
    return clone;
}

const MCHAR* StandardMaterial::SlotScriptName(int i) {
    return InRange(i) ? kSlotNames[i].script : nullptr;
}

const MCHAR* StandardMaterial::ColorScriptName(int which) {
    static const MCHAR* const names[kColors] = {_M("ambient"), _M("diffuse"), _M("specular")};
    return which >= 0 && which < kColors ? names[which] : nullptr;
}

const MCHAR* StandardMaterial::AmountScriptName(int which) {
    static const MCHAR* const names[kAmounts] = {_M("opacity"), _M("glossiness"),
                                                 _M("specularLevel")};
    return which >= 0 && which < kAmounts ? names[which] : nullptr;
}
