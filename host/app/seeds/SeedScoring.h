// How a seed's picks over a layout score, and which of two scores is better: what the seed
// search ranks by. Scoring allocates nothing: a scorer's buffers are made once.
#pragma once

#include <cstdint>
#include <vector>

#include "host/app/seeds/SeedSearch.h"
#include "host/app/stats/MapPick.h"

// Fewer repeating pairs first, then a shorter longest run, then a smaller share gap, then the
// lower seed: a strict order over distinct seeds, so the best seeds do not depend on the order
// they were scored in.
bool BetterScore(const SeedScore& a, const SeedScore& b);

// Puts score among best (kept best first, at most top long) when it belongs there.
void KeepBest(std::vector<SeedScore>& best, const SeedScore& score, int top);

class SeedScorer {
public:
    SeedScorer(const KeyLayout& layout, const PickReport& pick);

    // The entry each element picked, by element: filled by the caller before Score.
    std::vector<int>& Picks() { return picks; }
    SeedScore Score(std::int32_t seed);

private:
    const KeyLayout& layout;
    std::vector<double> weightShares;  // by entry; 0 for entries outside the pick
    std::vector<int> inPick;           // the entries that stand in the pick
    std::vector<int> picks;
    std::vector<std::int64_t> elementsOfEntry;
};
