// The texture maps of a scene or of any objects, found the way the host finds them: through
// references.
#pragma once

#include <vector>

#include "imtl.h"

// Every texture map reachable from roots through references (parameter blocks and sub-maps
// included), roots that are maps too, each once, in the order a depth-first walk meets them:
// a map before its sub-maps. A scene is a root like any other reference maker.
std::vector<Texmap*> ReachableMaps(const std::vector<ReferenceMaker*>& roots);
