// The shading context a UV Jitter map hands its texture: the sample as it is, except that the
// coordinates of one map channel, their footprint and the bump basis are placed. It forwards
// every other question to the sample's own context.
//
// The per-sample result cache is not forwarded: the texture's result under this placement is
// not its result in the sample (the hex blend evaluates it under three placements, and the
// same texture may be used elsewhere in the material unplaced).
#pragma once

#include "imtl.h"
#include "uvjitter/Placement.h"

class PlacedShadeContext : public ShadeContext {
public:
    PlacedShadeContext(ShadeContext& sample, int placedChannel, const Placement& placed);

    Point3 UVW(int channel = 0) override;
    Point3 DUVW(int channel = 0) override;

    BOOL InMtlEditor() override { return sample.InMtlEditor(); }
    TimeValue CurTime() override { return sample.CurTime(); }
    INode* Node() override { return sample.Node(); }
    void SetGBufferID(int gbid) override { sample.SetGBufferID(gbid); }

    BOOL GetCache(Texmap*, AColor&) override { return FALSE; }
    BOOL GetCache(Texmap*, float&) override { return FALSE; }
    BOOL GetCache(Texmap*, Point3&) override { return FALSE; }
    void PutCache(Texmap*, const AColor&) override {}
    void PutCache(Texmap*, const float) override {}
    void PutCache(Texmap*, const Point3&) override {}
    void TossCache(Texmap*) override {}

private:
    ShadeContext& sample;
    int channel;
    Placement placement;
};
