#include "uvjitter/PlacementMemo.h"

#include <cstring>

const Placement& PlacementMemo::Get(const JitterSettings& s, std::uint32_t generatorSeed,
                                    double pivotU, double pivotV) {
    const Draws wanted{s.offsetU,  s.offsetV, s.rotate, s.scaleMin,
                       s.scaleMax, s.flipU,   s.flipV,  s.rotateSteps};
    if (std::memcmp(&wanted, &draws, sizeof wanted) != 0) {
        // Other settings (another map, or this one on another frame): nothing drawn before
        // applies.
        draws = wanted;
        for (Entry& e : entries) {
            e.used = false;
        }
    }
    Entry& e = entries[generatorSeed % kEntries];
    if (!e.used || e.generatorSeed != generatorSeed || e.placement.pivotU != pivotU ||
        e.placement.pivotV != pivotV) {
        e.placement = DrawPlacement(s, generatorSeed, pivotU, pivotV);
        e.generatorSeed = generatorSeed;
        e.used = true;
    }
    return e.placement;
}

PlacementMemo& PlacementMemo::OfThisThread() {
    // Constant-initialised and trivially destructible: the thread's copy needs no guard or
    // destructor registration on each access.
    static thread_local PlacementMemo memo;
    return memo;
}
