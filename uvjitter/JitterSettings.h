// The per-frame snapshot of a UV Jitter map's settings. The frame update writes it; sample
// evaluation only reads it.
#pragma once

#include "core/SampleKey.h"

// How the placements of neighbouring keys meet.
enum class JitterBlend : int {
    Off = 0,  // each key's placement ends where the next key's begins
    Hex = 1,  // a hexagonal grid of placements, blended across the cell borders
};

// Which rotations a placement may take.
enum class RotateSteps : int {
    Free = 0,      // any angle in [-rotate, +rotate]
    Quarters = 1,  // multiples of 90 degrees up to rotate, for textures with a grain direction
};

struct JitterSettings {
    SampleKeySource keyBy = SampleKeySource::UVCell;
    int seed = 12345;
    int channel = 1;       // the map channel whose coordinates are transformed (1 .. 99)
    float offsetU = 1.0f;  // random offset spread, in repeats (0 .. 1)
    float offsetV = 1.0f;
    float rotate = 0.0f;  // largest turn either way, degrees (0 .. 180)
    RotateSteps rotateSteps = RotateSteps::Free;
    float scaleMin = 1.0f;  // scale drawn log-uniformly in [scaleMin, scaleMax]
    float scaleMax = 1.0f;
    float flipU = 0.0f;  // chance of a mirror in u (0 .. 1)
    float flipV = 0.0f;
    JitterBlend blend = JitterBlend::Off;
    float blendWidth = 0.25f;  // width of the hex blend's transitions (0 .. 1)
};
