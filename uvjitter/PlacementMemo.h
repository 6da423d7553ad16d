// The placements a thread drew last, so the samples of one board, tile or cell (which arrive
// together: a renderer shades a bucket, a scanline, a face at a time) draw their key's
// placement once instead of per sample. A placement is a pure function of the settings, the
// generator seed and the pivot; the memo answers exactly what DrawPlacement would.
#pragma once

#include <array>
#include <cstdint>

#include "uvjitter/Placement.h"

class PlacementMemo {
public:
    // DrawPlacement(settings, generatorSeed, pivotU, pivotV), remembered.
    const Placement& Get(const JitterSettings& settings, std::uint32_t generatorSeed, double pivotU,
                         double pivotV);

    // The memo of the calling thread. Each thread has its own: nothing is shared between
    // threads, so shading stays free of locks.
    static PlacementMemo& OfThisThread();

private:
    // What of the settings a placement depends on, compared bit for bit (one wide compare per
    // sample; equal bits draw equal placements, NaNs included).
    struct Draws {
        float offsetU, offsetV, rotate, scaleMin, scaleMax, flipU, flipV;
        RotateSteps rotateSteps;
    };
    static_assert(sizeof(Draws) == 8 * sizeof(float), "no padding: Draws is compared bytewise");
    struct Entry {
        bool used;
        std::uint32_t generatorSeed;
        Placement placement;
    };
    // Direct-mapped by the seed's low bits: the hex blend's cells along a row of samples fit
    // (with 16 entries, drawing still took 4 % of a hex blend sample's profile; with 64,
    // under 1 %). A miss only costs a draw. About 5 KiB per thread.
    static constexpr std::size_t kEntries = 64;

    Draws draws{};
    std::array<Entry, kEntries> entries{};
};
