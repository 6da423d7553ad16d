#include "tests/testplugin/TileTestMap.h"

namespace {

class TileTestMapClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new TileTestMap(); }
    const MCHAR* ClassName() override { return _M("Tile Test"); }
    const MCHAR* NonLocalizedClassName() override { return _M("Tile Test"); }
    const MCHAR* InternalName() override { return _M("TileTest"); }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return TILETESTMAP_CLASS_ID; }
    const MCHAR* Category() override { return _M(""); }
};

}  // namespace

ClassDesc2* GetTileTestMapDesc() {
    static TileTestMapClassDesc desc;
    return &desc;
}

// clang-format off
static ParamBlockDesc2 tileTestParams(
    0, _M("params"), 0, GetTileTestMapDesc(), P_AUTO_CONSTRUCT, 0,
    tt_color, _M("color"), TYPE_RGBA, P_ANIMATABLE, 0,
        p_default, Color(0.5f, 0.25f, 0.125f), p_end,
    tt_scale, _M("scale"), TYPE_FLOAT, P_ANIMATABLE, 0,
        p_default, 1.0f, p_range, 0.0f, 10.0f, p_end,
    tt_detail, _M("detail"), TYPE_TEXMAP, 0, 0, p_end,
    p_end);
// clang-format on

TileTestMap::TileTestMap() {
    GetTileTestMapDesc()->MakeAutoParamBlocks(this);
}

void TileTestMap::GetClassName(MSTR& s, bool) const {
    s = _M("Tile Test");
}

void TileTestMap::SetReference(int i, RefTargetHandle rtarg) {
    if (i == 0) {
        pblock = dynamic_cast<IParamBlock2*>(rtarg);
    }
}

AColor TileTestMap::EvalColor(ShadeContext& sc) {
    if (!detail) {
        return color;
    }
    const AColor d = detail->EvalColor(sc);
    return AColor(color.r * d.r, color.g * d.g, color.b * d.b, 1.0f);
}

void TileTestMap::Update(TimeValue t, Interval& valid) {
    if (!pblock) {
        return;
    }
    Color c;
    float scale = 1.0f;
    pblock->GetValue(tt_color, t, c, valid);
    pblock->GetValue(tt_scale, t, scale, valid);
    color = AColor(c.r * scale, c.g * scale, c.b * scale, 1.0f);
    detail = pblock->GetTexmap(tt_detail, t);
    if (detail) {
        detail->Update(t, valid);
    }
}

void TileTestMap::Reset() {
    GetTileTestMapDesc()->MakeAutoParamBlocks(this);
}

Interval TileTestMap::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

RefTargetHandle TileTestMap::Clone(RemapDir& remap) {
    auto* clone = new TileTestMap();
    *static_cast<MtlBase*>(clone) = *static_cast<MtlBase*>(this);
    clone->ReplaceReference(0, remap.CloneRef(pblock), TRUE);
    BaseClone(this, clone, remap);
    return clone;
}

Texmap* TileTestMap::GetSubTexmap(int i) {
    return i == 0 && pblock ? pblock->GetTexmap(tt_detail, 0) : nullptr;
}

void TileTestMap::SetSubTexmap(int i, Texmap* m) {
    if (i == 0 && pblock) {
        pblock->SetValue(tt_detail, 0, m);
    }
}
