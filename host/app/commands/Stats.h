// kaleidra stats: how a Kaleidra map's pick shares keys among its entries.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct StatsRequest {
    MapArguments map;
    std::string keys;  // FROM..TO, inclusive
    std::string plot;  // when not empty: the bar chart's image file
    int time = 0;      // ticks
};

// Prints the pick report of the map for the keys on standard output (and writes the chart).
// Throws std::runtime_error for a bad key range or a map that is no Kaleidra map. Returns the
// exit code.
int RunStats(const std::string& pluginPath, const StatsRequest& request);
