// Reads a UV Jitter map's block into the settings snapshot that evaluation reads.
#pragma once

#include "iparamb2.h"
#include "uvjitter/JitterSettings.h"

// The settings at t, `validity` narrowed by every animated value read. A scene file can hold
// values outside a parameter's range: a radio value no button has reads as the default, a map
// channel is clamped to 1 .. 99.
void ReadJitterSettings(IParamBlock2* block, TimeValue t, JitterSettings& settings,
                        Interval& validity);
