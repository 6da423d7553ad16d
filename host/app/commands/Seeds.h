// kaleidra seeds: the seeds of a Kaleidra map's range ranked by how often neighbouring elements
// of a layout get the same entry.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct SeedsRequest {
    MapArguments map;
    std::string seeds = "0..999";   // FROM..TO, inclusive
    int top = 10;                   // how many of the best seeds to show
    bool json = false;              // one JSON document instead of the table
    std::string layout = "planks";  // planks or grid, of size cells
    std::string size = "32x32";     // COLSxROWS
    std::string keysFile;           // when not empty: the user's key grid instead of a layout
    int threads = 0;                // 0: every core
    int time = 0;                   // ticks
};

// The largest layout --size makes, a side and in all.
constexpr int kMaxLayoutSide = 4096;
constexpr long long kMaxLayoutElements = 1LL << 20;

// Searches the seeds and prints the report on standard output. Throws std::runtime_error for a
// bad range, size, layout or key file, a map that is no Kaleidra map or picks nothing. Returns
// the exit code.
int RunSeeds(const std::string& pluginPath, const SeedsRequest& request);
