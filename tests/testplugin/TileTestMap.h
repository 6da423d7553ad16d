// The one class of the tests' second plug-in file: a texture map of its own class ID that
// shades its "color" parameter times "scale", multiplied by its "detail" sub-map when it has
// one. Small on purpose: what the tests check is how the host loads, saves and misses a
// plug-in's class, not what the map draws.
#pragma once

#include "imtl.h"
#include "iparamb2.h"

#define TILETESTMAP_CLASS_ID Class_ID(0x71E57E57, 0x2B0C4A19)

enum TileTestParamID { tt_color = 0, tt_scale = 1, tt_detail = 2 };

class TileTestMap : public Texmap {
public:
    TileTestMap();
    ~TileTestMap() override { DeleteAllRefsFromMe(); }

    Class_ID ClassID() override { return TILETESTMAP_CLASS_ID; }
    void GetClassName(MSTR& s, bool localized = true) const override;

    AColor EvalColor(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.0f, 0.0f, 0.0f); }
    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue t) override;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? pblock : nullptr; }
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? pblock : nullptr; }
    IParamBlock2* GetParamBlockByID(BlockID id) override { return id == 0 ? pblock : nullptr; }

    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;

private:
    IParamBlock2* pblock = nullptr;
    // What Update read at its time; evaluation reads only these.
    AColor color{0.0f, 0.0f, 0.0f, 1.0f};
    Texmap* detail = nullptr;
};

ClassDesc2* GetTileTestMapDesc();
