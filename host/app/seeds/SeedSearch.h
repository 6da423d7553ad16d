// Seed search: the map's own pick for every key of a layout under many seeds, and the seeds
// ranked by how often neighbours got the same entry.
//
// The picks come from evaluating maps of the plug-in's class (the loaded plug-in decides; nothing
// here re-implements the pick): one probing map per worker, set up as the searched map picks
// (switches, weights, key mode) with probes as its sub-maps, its seed changed and the map updated
// per seed by that worker alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/app/seeds/KeyLayout.h"
#include "host/app/stats/MapPick.h"
#include "imtl.h"

class HostSession;

// Seeds FROM..TO, both included.
struct SeedRange {
    std::int32_t from = 0;
    std::int32_t to = 999;
    std::int64_t Count() const { return std::int64_t{to} - from + 1; }
};
// Parses "FROM..TO". Throws std::runtime_error saying what is wrong.
SeedRange ParseSeedRange(const std::string& text);

// How a Kaleidra map's "Randomize by" at t reads keys (0 material ID, 1 object, anything else
// tile): what a preview's key layout needs before a search is made. Throws std::runtime_error
// when the map's block has no such parameter.
KeyMode ReadKeyMode(Texmap& map, TimeValue t);

struct SeedScore {
    std::int32_t seed = 0;
    std::int64_t repeatPairs = 0;  // neighbour pairs that got the same entry
    double repeatRate = 0;         // repeatPairs / neighbour pairs (0 with no pairs)
    int longestRun = 0;            // most neighbours in a row along one row with one entry
    double largestShareGap = 0;  // over entries: |share of elements − weight share|, the largest
};

struct SeedSearchResult {
    std::vector<SeedScore> best;  // best first: fewest repeats, then shortest run, gap, seed
    std::int64_t searched = 0;    // seeds scored
    bool cancelled = false;
};

class SeedSearch {
public:
    // Interface thread: reads map's pick at t and makes the probing maps for up to `threads`
    // workers (0, or more than the machine runs: as many as it runs). Throws std::runtime_error
    // when the map is not a Kaleidra map or has nothing to pick (no entry on with a map and a
    // weight, or a plain colour instead of its sub-maps).
    SeedSearch(HostSession& session, Texmap& map, TimeValue t, KeyLayout layout, int threads = 0);
    ~SeedSearch();  // interface thread
    SeedSearch(const SeedSearch&) = delete;
    SeedSearch& operator=(const SeedSearch&) = delete;

    const KeyLayout& Layout() const;
    KeyMode Mode() const;
    // A fair random pick's repeat rate: the sum of the entries' squared chances.
    double RandomRate() const;
    // The seed the map has.
    std::int32_t MapSeed() const;
    // The map's entries as its pick reads them (names, weights, chances), read at construction.
    const PickReport& Pick() const;

    // Scores every seed of range in parallel and keeps the best `top`. One call at a time, from
    // any one thread. `searched` (if given) counts seeds as they are scored; setting `cancel`
    // stops the search soon, with the best of what was scored.
    SeedSearchResult Run(SeedRange range, int top, const std::atomic<bool>* cancel = nullptr,
                         std::atomic<std::int64_t>* searched = nullptr);
    // One seed's score.
    SeedScore Score(std::int32_t seed);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
