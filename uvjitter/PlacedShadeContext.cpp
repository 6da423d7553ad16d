#include "uvjitter/PlacedShadeContext.h"

// The base copy takes every data member of the sample (material ID, mode, flags, output), so
// the texture reads them as the sample holds them.
PlacedShadeContext::PlacedShadeContext(ShadeContext& sampleContext, int placedChannel,
                                       const Placement& placed)
    : ShadeContext(sampleContext),
      sample(sampleContext),
      channel(placedChannel),
      placement(placed) {}

Point3 PlacedShadeContext::UVW(int ch) {
    const Point3 uvw = sample.UVW(ch);
    return ch == channel ? placement.Apply(uvw) : uvw;
}

Point3 PlacedShadeContext::DUVW(int ch) {
    const Point3 duvw = sample.DUVW(ch);
    return ch == channel ? placement.ApplyToFootprint(duvw) : duvw;
}
