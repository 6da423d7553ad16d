#include "host/app/seeds/SeedScoring.h"

#include <algorithm>
#include <cmath>

bool BetterScore(const SeedScore& a, const SeedScore& b) {
    if (a.repeatPairs != b.repeatPairs) {
        return a.repeatPairs < b.repeatPairs;
    }
    if (a.longestRun != b.longestRun) {
        return a.longestRun < b.longestRun;
    }
    if (a.largestShareGap != b.largestShareGap) {
        return a.largestShareGap < b.largestShareGap;
    }
    return a.seed < b.seed;
}

void KeepBest(std::vector<SeedScore>& best, const SeedScore& score, int top) {
    const auto kept = static_cast<std::size_t>(std::max(top, 0));
    if (kept == 0 || (best.size() == kept && !BetterScore(score, best.back()))) {
        return;
    }
    if (best.size() == kept) {
        best.pop_back();
    }
    best.insert(std::upper_bound(best.begin(), best.end(), score, BetterScore), score);
}

SeedScorer::SeedScorer(const KeyLayout& keyLayout, const PickReport& pick)
    : layout(keyLayout),
      weightShares(pick.entries.size(), 0.0),
      picks(keyLayout.keys.size(), -1),
      elementsOfEntry(pick.entries.size(), 0) {
    for (const PickEntry& e : pick.entries) {
        if (e.inPick) {
            weightShares[static_cast<std::size_t>(e.index)] = e.weightShare;
            inPick.push_back(e.index);
        }
    }
}

SeedScore SeedScorer::Score(std::int32_t seed) {
    SeedScore score;
    score.seed = seed;
    for (const auto& [a, b] : layout.neighbours) {
        if (picks[static_cast<std::size_t>(a)] == picks[static_cast<std::size_t>(b)]) {
            ++score.repeatPairs;
        }
    }
    if (!layout.neighbours.empty()) {
        score.repeatRate =
            static_cast<double>(score.repeatPairs) / static_cast<double>(layout.neighbours.size());
    }
    for (const std::vector<std::int32_t>& row : layout.rows) {
        int run = 0;
        int previous = -1;
        for (const std::int32_t element : row) {
            const int entry = picks[static_cast<std::size_t>(element)];
            run = entry == previous ? run + 1 : 1;
            previous = entry;
            score.longestRun = std::max(score.longestRun, run);
        }
    }
    std::fill(elementsOfEntry.begin(), elementsOfEntry.end(), 0);
    for (const int entry : picks) {
        ++elementsOfEntry[static_cast<std::size_t>(entry)];
    }
    const auto elements = static_cast<double>(picks.size());
    for (const int entry : inPick) {
        const auto e = static_cast<std::size_t>(entry);
        const double share = static_cast<double>(elementsOfEntry[e]) / elements;
        score.largestShareGap = std::max(score.largestShareGap, std::abs(share - weightShares[e]));
    }
    return score;
}
