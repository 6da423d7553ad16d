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
    int threads = 0;         // 0: every core
    int samplesPerAxis = 2;  // samplesPerAxis² samples per pixel on a regular grid
    // 1 shades every pixel. n > 1 makes a quick draft of the same picture: one sample at the
    // centre of each n×n block of pixels fills the block (samplesPerAxis is not used).
    int draftBlock = 1;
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

// The number of samples RenderMap evaluates or fills for these settings.
long long SampleCount(const RenderSettings& settings);
