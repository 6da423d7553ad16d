// Parameter IDs of a UV Jitter map's block "params". They are saved with every scene: never
// renumber.
#pragma once

#include "maxtypes.h"

enum UVJitterParamID : ParamID {
    jp_texture = 0,
    jp_key_by = 1,
    jp_seed = 2,
    jp_channel = 3,
    jp_offset_u = 4,
    jp_offset_v = 5,
    jp_rotate = 6,
    jp_rotate_steps = 7,
    jp_scale_min = 8,
    jp_scale_max = 9,
    jp_flip_u = 10,
    jp_flip_v = 11,
    jp_blend = 12,
    jp_blend_width = 13,
};

// The block's ID and the map's reference that holds it; the texture is the block's own
// parameter (jp_texture), not a reference of the map.
constexpr BlockID kUVJitterParamsBlockID = 0;
constexpr int kUVJitterParamsRef = 0;
