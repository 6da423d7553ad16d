// kaleidra swatch: the map's viewport swatch as the host draws it, written as an image.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct SwatchRequest {
    MapArguments map;
    std::string output;  // the image file
    int size = 64;       // the swatch's edge in pixels, 1 to kLargestSwatch
    int time = 0;        // ticks
};

inline constexpr int kLargestSwatch = 8192;

// Writes the swatch; throws std::runtime_error for a size out of range. Returns the exit code.
int RunSwatch(const std::string& pluginPath, const SwatchRequest& request);
