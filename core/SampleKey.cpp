#include "core/SampleKey.h"

#include <cmath>

namespace {

// floor(x) as a 32-bit integer, saturating like TileKey.
std::int32_t FloorCell(float x) {
    return TileKey(std::floor(x));
}

}  // namespace

std::int32_t TileKey(float tile) {
    const double d = tile;
    if (!(d > -2147483649.0 && d < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(d);
}

std::int32_t UVCellKey(float u, float v) {
    // Two odd multipliers: the nearest pair of cells with the same key is (29758, 19566) apart
    // (found by solving du * A + dv * B = 0 modulo 2^32). The offset keeps the cell at the
    // origin away from key 0, which would seed alike under every seed.
    const std::uint32_t cu = static_cast<std::uint32_t>(FloorCell(u));
    const std::uint32_t cv = static_cast<std::uint32_t>(FloorCell(v));
    const std::uint32_t key = cu * 0x9E3779B1u + cv * 0x85EBCA77u + 0x27D4EB2Fu;
    return static_cast<std::int32_t>(key);
}

std::int32_t ReadSampleKey(ShadeContext& sc, SampleKeySource source, int uvChannel) {
    switch (source) {
        case SampleKeySource::MaterialId:
            return sc.mtlNum;
        case SampleKeySource::Object: {
            INode* node = sc.Node();
            // A sample outside any node (a swatch, say) is keyed by its material ID instead.
            return node ? static_cast<std::int32_t>(node->GetHandle()) : sc.mtlNum;
        }
        case SampleKeySource::Tile:
            return TileKey(sc.UVW(99).z);
        case SampleKeySource::UVCell: {
            const Point3 uvw = sc.UVW(uvChannel);
            return UVCellKey(uvw.x, uvw.y);
        }
    }
    return sc.mtlNum;
}
