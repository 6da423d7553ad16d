// The pick of a map seen from outside: for each entry of its list, the share its weight asks
// for, its exact chance under the pick and the share it received over a range of keys.
//
// The weight shares and chances come from the map's parameters, read by internal name: an entry
// stands in the pick when it is switched on, holds a map and has a weight above 0, and of the
// 32768 pick draws, draw d picks the entry owning slot (d mod total weight) when the entries
// stand in list order, each as often as its weight. The keys an entry received come from the
// map's own evaluation: a map of the plug-in's class with the same seed, switches and weights,
// whose sub-maps are probes that note when they are evaluated, is evaluated once per key as a
// material ID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/app/stats/KeyRange.h"
#include "imtl.h"

class HostSession;

struct PickEntry {
    int index = 0;
    std::string name;  // the sub-map's name, "(empty)" for an empty slot
    bool on = false;
    int weight = 0;
    bool hasMap = false;     // the slot holds a map
    bool inPick = false;     // on, holding a map and weighing more than 0
    double weightShare = 0;  // weight / total weight of the entries in the pick
    int draws = 0;           // pick draws out of 32768 that give this entry
    double chance = 0;       // draws / 32768
    std::int64_t keys = 0;   // keys of the range that picked this entry
    double received = 0;     // keys / keys in the range
};

struct PickReport {
    std::int32_t seed = 0;
    std::uint64_t totalWeight = 0;
    std::vector<PickEntry> entries;
};

// The report for a Kaleidra map of session at time t (the map is updated at t first). Throws
// std::runtime_error when the map's block lacks a parameter the pick reads.
PickReport ComputePickReport(HostSession& session, Texmap& map, TimeValue t, const KeyRange& keys);
