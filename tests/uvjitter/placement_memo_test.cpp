// The per-thread memo must answer exactly what a fresh draw answers, whatever came before it:
// another map's settings, a seed that lands on the same slot, the same seed at another pivot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "uvjitter/PlacementMemo.h"

namespace {

bool SameBits(const Placement& a, const Placement& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Request {
    int settings;  // index into the table below
    std::uint32_t seed;
    double pivotU, pivotV;
};

TEST(PlacementMemo, AnswersWhatAFreshDrawAnswersWhateverCameBefore) {
    std::vector<JitterSettings> settings(3);
    settings[1].rotate = 180.0f;
    settings[1].scaleMin = 0.5f;
    settings[1].scaleMax = 2.0f;
    settings[1].flipU = 0.5f;
    settings[2] = settings[1];
    settings[2].flipV = 0.5f;  // differs from settings[1] in one draw only
    const std::vector<Request> requests = {
        {0, 7u, 0.5, 0.5},
        {0, 7u, 0.5, 0.5},  // a repeat: a hit
        {1, 7u, 0.5, 0.5},  // same key, other settings
        {2, 7u, 0.5, 0.5},  // one setting more
        {2, 7u + (1u << 20), 0.5, 0.5},
        {2, 7u, 0.5, 0.5},   // seeds sharing a slot (any table size
                             // up to 2^20) evict each other
        {2, 7u, 3.5, -1.5},  // same seed, another cell's pivot
        {1, 7u, 3.5, -1.5},
        {0, 1234567u, 0.5, 0.5},
        {0, 7u, 0.5, 0.5},
    };
    PlacementMemo memo;
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const Request& r = requests[k];
        const JitterSettings& s = settings[static_cast<std::size_t>(r.settings)];
        EXPECT_TRUE(SameBits(memo.Get(s, r.seed, r.pivotU, r.pivotV),
                             DrawPlacement(s, r.seed, r.pivotU, r.pivotV)))
            << "request " << k;
    }
}

}  // namespace
