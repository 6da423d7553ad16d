// Sample evaluation of a UV Jitter map: the settings snapshot that render threads read and the
// evaluation operations over it. The map hands its texture a shading context whose coordinates
// on the jittered channel, their derivatives and the bump basis are placed per key; everything
// else of the sample passes through.
//
// Threads: the evaluation operations may run on many threads at once and write nothing here.
#pragma once

#include "imtl.h"
#include "uvjitter/JitterSettings.h"

class JitterShading {
public:
    JitterSettings settings;

    // The texture's colour under the sample's placement (or the hex blend of three); opaque
    // black without a texture. `self` is the cache key and G-buffer owner.
    AColor EvalColor(ShadeContext& sc, Texmap* texture, Texmap* self) const;
    // The texture's bump under the placement, turned back into the sample's own frame.
    Point3 EvalNormalPerturb(ShadeContext& sc, Texmap* texture, Texmap* self) const;
};
