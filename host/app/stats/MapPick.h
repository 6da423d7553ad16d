// A Kaleidra map's pick as its parameters define it, read from outside the plug-in: its entries
// with their switches and weights, and the exact chance of each under the 32768 pick draws. The
// parameters are read by internal name: an entry stands in the pick when it is switched on,
// holds a map and has a weight above 0, and draw d picks the entry owning slot (d mod total
// weight) when the entries stand in list order, each as often as its weight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imtl.h"
#include "iparamb2.h"

constexpr int kPickDraws = 32768;  // the pick draw is in [0, 32767]

// The parameters of the map's block that the pick reads. Throws std::runtime_error naming a
// parameter the block's description lacks.
struct PickParams {
    ParamID seed;
    ParamID submaps;
    ParamID on;
    ParamID weight;
    ParamID keyMode;
    ParamID useColor;

    explicit PickParams(IParamBlock2& block);
};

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
    std::int64_t keys = 0;   // keys of a range that picked this entry (kaleidra stats)
    double received = 0;     // keys / keys in the range (kaleidra stats)
};

struct PickReport {
    std::int32_t seed = 0;
    int keyMode = 0;        // "Randomize by": 0 material ID, 1 object, anything else tile
    bool useColor = false;  // a plain colour stands in for the sub-maps: nothing is picked
    std::uint64_t totalWeight = 0;
    std::vector<PickEntry> entries;
};

// The pick of map at t (the map is updated at t first, so that the on/off and weight lists
// follow the sub-map list): entries, weight shares, draws and chances; keys stay 0. Throws
// std::runtime_error when the map's block lacks a parameter the pick reads.
PickReport ReadPick(Texmap& map, TimeValue t);
