#include "core/SampleKey.h"

#include <cmath>

std::int32_t TileKey(float tile) {
    const double d = tile;
    if (!(d > -2147483649.0 && d < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(d);
}

std::int32_t CellIndex(double x) {
    if (!(x >= -2147483648.0 && x < 2147483648.0)) {
        return INT32_MIN;
    }
    // floor by truncation: the library's floor is a call on the baseline instruction set, and
    // this runs for every sample of a map keyed by cell.
    const auto truncated = static_cast<std::int64_t>(x);
    return static_cast<std::int32_t>(static_cast<double>(truncated) > x ? truncated - 1
                                                                        : truncated);
}

std::int32_t CellKey(std::int32_t cu, std::int32_t cv) {
    // Two odd multipliers: the nearest pair of cells with the same key is (29758, 19566) apart
    // (found by solving du * A + dv * B = 0 modulo 2^32). The offset keeps the cell at the
    // origin away from key 0, which would seed alike under every seed.
    const std::uint32_t key = static_cast<std::uint32_t>(cu) * 0x9E3779B1u +
                              static_cast<std::uint32_t>(cv) * 0x85EBCA77u + 0x27D4EB2Fu;
    return static_cast<std::int32_t>(key);
}

std::int32_t UVCellKey(float u, float v) {
    return CellKey(CellIndex(u), CellIndex(v));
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
