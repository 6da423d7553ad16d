// The host's standard material as scripts and scene files know it: twelve texture-map slots in
// the host's order (ambient, diffuse, specular, glossiness, specular level, self-illumination,
// opacity, filter colour, bump, reflection, refraction, displacement), three colours and three
// amounts. The stand-in host does not shade with it; it is there for the tools that build and
// edit materials.
#pragma once

#include "Materials/Mtl.h"
#include "color.h"
#include "iparamb2.h"

class Texmap;

// The standard material's class ID in the host.
#define DMTL_CLASS_ID 2

class StandardMaterial : public Mtl {
public:
    static constexpr int kSlots = 12;
    enum ColorIndex { kAmbient, kDiffuse, kSpecular, kColors };
    enum AmountIndex { kOpacity, kGlossiness, kSpecularLevel, kAmounts };

    StandardMaterial();
    ~StandardMaterial() override;

    Class_ID ClassID() override { return Class_ID(DMTL_CLASS_ID, 0); }
    void GetClassName(MSTR& s, bool localized = true) const override;

    void Update(TimeValue t, Interval& valid) override;
    // The defaults of a new material, without maps.
    void Reset() override;
    Interval Validity(TimeValue t) override;

    int NumRefs() override { return kSlots; }
    RefTargetHandle GetReference(int i) override;
    // Each slot takes a texture map or nothing.
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

    int NumSubs() override { return kSlots; }
    Animatable* SubAnim(int i) override { return GetSubTexmap(i); }
    MSTR SubAnimName(int i, bool localized = true) override;
    int SubNumToRefNum(int i) override { return i >= 0 && i < kSlots ? i : -1; }

    int NumSubTexmaps() override { return kSlots; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    MSTR GetSubTexmapSlotName(int i, bool localized) override;

    // Colours are 0 to 1 a component; amounts are percentages.
    Color GetColor(int which) const { return colors[which]; }
    void SetColor(int which, const Color& c) { colors[which] = c; }
    float GetAmount(int which) const { return amounts[which]; }
    void SetAmount(int which, float v) { amounts[which] = v; }

    RefTargetHandle Clone(RemapDir& remap) override;

    // The slot's name as scripts spell its property without "Map" ("diffuse", "selfIllum").
    static const MCHAR* SlotScriptName(int i);
    static const MCHAR* ColorScriptName(int which);   // "ambient", "diffuse", "specular"
    static const MCHAR* AmountScriptName(int which);  // "opacity", "glossiness", ...

private:
    void SetDefaults();

    Texmap* maps[kSlots] = {};
    Color colors[kColors];
    float amounts[kAmounts] = {};
};

ClassDesc2* GetStandardMaterialDesc();
