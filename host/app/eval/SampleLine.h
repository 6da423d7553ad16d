// One sample of `kaleidra eval`, read from a JSON line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SampleLine {
    int mtlNum = 0;                     // the material ID
    std::optional<int> node;            // the scene node's handle; none: a sample on no object
    float uvw99 = 0.0f;                 // the tile value: third coordinate of channel 99
    std::array<float, 3> uvw{0, 0, 0};  // channel 1, the one bitmaps read by default, and 0
    // Channels named "uvw1" .. "uvw99" (and "uvw99" given as three numbers) with their
    // coordinates, in the order of the line.
    std::vector<std::pair<int, std::array<float, 3>>> channels;
    int time = 0;  // in ticks
};

// Parses {"mtlNum":int,"node":int,"uvw99":number,"uvw":[u,v,w],"uvw2":[u,v,w],"time":int};
// missing fields stay 0, a missing node stays none. "uvwN" (N 1 .. 99, no leading zero) gives
// channel N; "uvw99" as a number is the tile value alone. Throws std::runtime_error saying
// where (a column) and what is wrong: not JSON, nested deeper than kMaxJsonNesting, not an
// object, a field of the wrong type or out of range, a field this format does not have, "uvw"
// and "uvw1" together (both give channel 1). Quoted input is cut short.
SampleLine ParseSampleLine(const std::string& text);
