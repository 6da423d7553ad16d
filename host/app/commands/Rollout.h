// kaleidra rollout: the map's rollout, as the material editor shows it, written as an image.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct RolloutRequest {
    MapArguments map;
    std::string output;  // the image file
    int time = 0;        // ticks: the time whose values the rollout shows
};

// Writes the rollout's picture; throws std::runtime_error for a map without a rollout.
// Returns the exit code.
int RunRollout(const std::string& pluginPath, const RolloutRequest& request);
