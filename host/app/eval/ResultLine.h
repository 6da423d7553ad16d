// One sample's result as `kaleidra eval` writes it: a JSON line.
#pragma once

#include <string>

#include "host/app/render/RenderScope.h"

// {"color":[r,g,b,a],"mono":m,"perturb":[x,y,z]} and a newline, each float with the fewest
// digits that read back as the same single-precision value; JSON has no non-finite numbers, so
// those are the strings "nan", "inf" and "-inf".
std::string ResultLine(const SampleResult& result);
