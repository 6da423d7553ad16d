// Renders a preview of a map over a layout: every pixel takes a fixed set of stratified samples,
// each with the keys the layout gives it, shaded through the map in its own shading context and
// written to its own place, so the picture is the same whatever the number of threads.
#pragma once

#include <functional>

#include "host/app/render/Layout.h"
#include "host/app/render/RenderScope.h"
#include "host/classes/images/FloatImage.h"

class ProgressBar;

struct RenderSettings {
    LayoutKind layout = LayoutKind::Planks;
    int width = 512;
    int height = 512;
    TimeValue time = 0;
    int threads = 0;                  // 0: every core
    int samplesPerAxis = 2;           // samplesPerAxis² samples per pixel on a regular grid
    ProgressBar* progress = nullptr;  // advanced once per finished row
    // Asked before each row, from any render thread: once it answers true the remaining rows
    // are skipped (left black) and the render returns early; the caller throws that image away.
    std::function<bool()> stopRequested;
};

// The colour of the gap between elements.
constexpr float kGroutColor[3] = {0.08f, 0.06f, 0.045f};

// Updates the scope's map at the settings' time and renders it, rows top-down. Throws
// std::invalid_argument for a size outside the limits of ImageSize.h.
FloatImage RenderMap(RenderScope& scope, const RenderSettings& settings);
// The same for a map already updated at the settings' time on the main thread: only evaluates,
// so it may run on any thread while the main thread goes on (with a map nobody else touches).
FloatImage RenderUpdatedMap(const RenderScope& scope, const RenderSettings& settings);
// The same into image, whose memory is reused when it has the picture's size already: a render
// that may be stopped and started again saves the first touch of every page (tens of
// milliseconds for the 64 MB of a 2048² picture). Rows a stop skips keep what they held.
void RenderUpdatedMapInto(const RenderScope& scope, const RenderSettings& settings,
                          FloatImage& image);

// The widest block a draft may take, in pixels.
constexpr int kLargestDraftBlock = 64;

// A quick draft of the picture RenderUpdatedMap makes with these settings: one sample at the
// centre of each block×block square of pixels (samplesPerAxis is not used), the squares of the
// right and bottom edges cut by the picture's edge but sampled at their full square's centre.
// The image holds one texel per square, DraftSide(width, block) × DraftSide(height, block); a
// picture of the full size shows each texel over its square. Throws std::invalid_argument for a
// block outside 1..kLargestDraftBlock or a size outside the limits of ImageSize.h.
FloatImage RenderDraft(const RenderScope& scope, const RenderSettings& settings, int block);
// The squares of `block` pixels a side of `pixels` pixels takes.
int DraftSide(int pixels, int block);

// The number of samples RenderMap evaluates for these settings.
long long SampleCount(const RenderSettings& settings);
