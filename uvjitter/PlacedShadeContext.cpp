#include "uvjitter/PlacedShadeContext.h"

// The texture reads the sample's data members as the sample holds them. Its output starts as
// the sample's, without render elements: a texture writes none, and copying their 32 slots
// would cost more than the placement itself.
PlacedShadeContext::PlacedShadeContext(ShadeContext& sampleContext, int channel,
                                       const ChannelCoords& channelCoords, const Placement& placed,
                                       Footprint footprint)
    : sample(sampleContext),
      placedChannel(channel),
      coords(channelCoords),
      placement(placed),
      footprintKind(footprint) {
    mode = sample.mode;
    doMaps = sample.doMaps;
    filterMaps = sample.filterMaps;
    shadow = sample.shadow;
    backFace = sample.backFace;
    mtlNum = sample.mtlNum;
    ambientLight = sample.ambientLight;
    nLights = sample.nLights;
    rayLevel = sample.rayLevel;
    xshadeID = sample.xshadeID;
    atmosSkipLight = sample.atmosSkipLight;
    globContext = sample.globContext;
    out.flags = sample.out.flags;
    out.c = sample.out.c;
    out.t = sample.out.t;
    out.ior = sample.out.ior;
    out.gbufId = sample.out.gbufId;
    out.nElements = 0;
}

Point3 PlacedShadeContext::UVW(int ch) {
    return ch == placedChannel ? placement.Apply(coords.uvw) : sample.UVW(ch);
}

Point3 PlacedShadeContext::DUVW(int ch) {
    if (ch != placedChannel) {
        return sample.DUVW(ch);
    }
    return footprintKind == Footprint::WholeRepeat ? Point3(1.0f, 1.0f, coords.duvw.z)
                                                   : placement.ApplyToFootprint(coords.duvw);
}

void PlacedShadeContext::DPdUVW(Point3 dP[3], int ch) {
    sample.DPdUVW(dP, ch);
    if (ch == placedChannel) {
        placement.ApplyToBasis(dP[0], dP[1], dP[0], dP[1]);
    }
}

int PlacedShadeContext::BumpBasisVectors(Point3 dP[2], int axis, int ch) {
    if (ch != placedChannel) {
        return sample.BumpBasisVectors(dP, axis, ch);
    }
    // The placement mixes u and v, so every pair needs both; w is never placed.
    Point3 uv[2];
    if (!sample.BumpBasisVectors(uv, AXIS_UV, ch)) {
        return 0;
    }
    Point3 du, dv;
    placement.ApplyToBasis(uv[0], uv[1], du, dv);
    if (axis == AXIS_UV) {
        dP[0] = du;
        dP[1] = dv;
        return 1;
    }
    Point3 other[2];
    if (!sample.BumpBasisVectors(other, axis, ch)) {
        return 0;
    }
    // AXIS_VW gives (dP/dv, dP/dw), AXIS_WU (dP/dw, dP/du).
    dP[0] = axis == AXIS_VW ? dv : other[0];
    dP[1] = axis == AXIS_VW ? other[1] : du;
    return 1;
}
