// The key of a shading sample and the generator seed it makes with a map's seed: the one
// "key x seed -> draws" that every map of the family shares, so a face, object, tile or UV
// cell keyed alike gets the same draws in every map that keys it.
#pragma once

#include <cstdint>

#include "imtl.h"

// Where a map takes the key of a sample from. The values are saved with scenes.
enum class SampleKeySource : int {
    MaterialId = 0,  // the sample's material ID
    Object = 1,      // its node's handle; a sample without a node falls back to its material ID
    Tile = 2,        // the third coordinate of map channel 99, truncated toward zero
    UVCell = 3,      // the integer cell (floor u, floor v) of the map's own channel
};

// Truncates a tile value from channel 99 to a key; a value outside the 32-bit range or NaN
// gives -2147483648.
std::int32_t TileKey(float tile);

// floor(x) as a 32-bit integer; NaN and values beyond the range give -2147483648.
std::int32_t CellIndex(double x);

// One key for the integer cell (cu, cv): neighbouring cells get unrelated keys, and two cells
// share a key only when they lie at least 29,758 cells apart along one axis.
std::int32_t CellKey(std::int32_t cu, std::int32_t cv);

// CellKey of the cell (floor u, floor v).
std::int32_t UVCellKey(float u, float v);

// The key of a sample; `uvChannel` names the channel UVCell reads (ignored otherwise).
std::int32_t ReadSampleKey(ShadeContext& sc, SampleKeySource source, int uvChannel);

// The generator seed of a key: k = key * seed, then k * (k * k * 15731 + 789221), all modulo
// 2^32. Inline, so tools that reason about picks from outside a map share this one definition.
inline std::uint32_t SampleSeed(std::int32_t key, std::int32_t seed) {
    const std::uint32_t k = static_cast<std::uint32_t>(key) * static_cast<std::uint32_t>(seed);
    return k * (k * k * 15731u + 789221u);
}
