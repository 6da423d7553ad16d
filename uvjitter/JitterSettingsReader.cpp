/*
 * Reads each parameter of a UV Jitter block at time t into a JitterSettings snapshot, narrowing
 * `validity` with every read and replacing out-of-range radio and channel values.
 */
#include "uvjitter/JitterSettingsReader.h"

#include <algorithm>

#include "uvjitter/UVJitterParamIDs.h"

namespace {

int ReadInt(IParamBlock2* block, ParamID id, TimeValue t, Interval& validity) {
    int value = 0;
    // GetValue narrows `validity` to the interval over which this parameter holds its value at t.
    block->GetValue(id, t, value, validity);
    return value;
}

float ReadFloat(IParamBlock2* block, ParamID id, TimeValue t, Interval& validity) {
    float value = 0.0f;
    block->GetValue(id, t, value, validity);
    return value;
}

// `value` when it lies in [0, last], else `fallback`: a scene file can hold any integer.
template <class Enum>
Enum Choice(int value, int last, Enum fallback) {
    return value >= 0 && value <= last ? static_cast<Enum>(value) : fallback;
}

}  // namespace

void ReadJitterSettings(IParamBlock2* block, TimeValue t, JitterSettings& s, Interval& validity) {
    // Default-constructed settings supply the fallback for any radio value that names no button.
    const JitterSettings defaults;
    // With last 3, a stored key of 4 or -1 reads as defaults.keyBy.
    s.keyBy = Choice(ReadInt(block, jp_key_by, t, validity), 3, defaults.keyBy);
    s.seed = ReadInt(block, jp_seed, t, validity);
    // A stored channel of 0 reads as 1, and 150 as 99.
    s.channel = std::clamp(ReadInt(block, jp_channel, t, validity), 1, 99);
    s.offsetU = ReadFloat(block, jp_offset_u, t, validity);
    s.offsetV = ReadFloat(block, jp_offset_v, t, validity);
    s.rotate = ReadFloat(block, jp_rotate, t, validity);
    s.rotateSteps = Choice(ReadInt(block, jp_rotate_steps, t, validity), 1, defaults.rotateSteps);
    // Scale bounds are kept as stored, possibly reversed.
    s.scaleMin = ReadFloat(block, jp_scale_min, t, validity);
    s.scaleMax = ReadFloat(block, jp_scale_max, t, validity);
    s.flipU = ReadFloat(block, jp_flip_u, t, validity);
    s.flipV = ReadFloat(block, jp_flip_v, t, validity);
    s.blend = Choice(ReadInt(block, jp_blend, t, validity), 1, defaults.blend);
    s.blendWidth = ReadFloat(block, jp_blend_width, t, validity);
}
