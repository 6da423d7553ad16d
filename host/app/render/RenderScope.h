// One render of a map, as the host runs it: begin the render on every map of the scene, update
// the map at the time of its samples, evaluate samples, end the render on the same maps (also
// on the way out of an error). The renderer and `kaleidra eval` both shade through one, so a
// sample with the same keys gives the same result in both.
#pragma once

#include <utility>
#include <vector>

#include "host/classes/SimpleShadeContext.h"
#include "imtl.h"

// The keys of one sample: what a layout gives a pixel's sample or a line gives eval.
struct SampleKeys {
    TimeValue time = 0;
    int mtlNum = 0;         // the material ID
    INode* node = nullptr;  // the object; null for a sample on no object
    // The coordinates texture maps read: channel 1, the one bitmaps read by default, and
    // channel 0 as well, for maps that read that one.
    Point3 uvw{0.0f, 0.0f, 0.0f};
    Point3 uvw99{0.0f, 0.0f, 0.0f};  // channel 99: its third coordinate is the tile value
    Point3 duvw{0.0f, 0.0f, 0.0f};   // the derivatives of uvw, in channels 1 and 0
    // Coordinates of further channels, written after the ones above (so they win). A shading
    // context keeps them for later samples: a caller naming some starts from a new context.
    std::vector<std::pair<int, Point3>> channels;
};

// All a map answers for one sample.
struct SampleResult {
    AColor color;
    float mono = 0.0f;
    Point3 perturb;
};

class RenderScope {
public:
    // Render: RenderBegin(t, 0) on every map of sceneMaps now, RenderEnd(t) when the scope
    // goes. Viewport: no render is begun; the map answers as it does in the viewport.
    enum class Mode { Render, Viewport };

    RenderScope(Texmap& map, std::vector<Texmap*> sceneMaps, TimeValue t, Mode mode = Mode::Render);
    ~RenderScope();
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

    Texmap& Map() const { return map; }

    // Updates the map at t (main thread only; cheap while t stays inside its validity).
    void Update(TimeValue t);

    // Starts a new sample in sc with keys and evaluates the map's colour. Any number of threads
    // may call these at once, each with its own shading context.
    AColor Color(SimpleShadeContext& sc, const SampleKeys& keys) const;
    // The same, and the map's mono value and normal perturbation for that sample.
    SampleResult Evaluate(SimpleShadeContext& sc, const SampleKeys& keys) const;

private:
    Texmap& map;
    std::vector<Texmap*> begun;
    TimeValue time;
};
