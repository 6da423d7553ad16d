#include "host/app/render/Renderer.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <stdexcept>

#include "host/app/render/ImageSize.h"
#include "host/app/render/ProgressBar.h"
#include "host/app/render/VectorState.h"

namespace {

// Shades the square of `size` pixels at (x, y): the mean of perAxis² samples over it, summed in
// a fixed order. A pixel is a square of size 1; a draft shades a block with one sample.
void ShadeSquare(const RenderScope& scope, const Layout& layout, std::vector<SimpleNode>& nodes,
                 SimpleShadeContext& sc, TimeValue t, int x, int y, int size, int perAxis,
                 float* out) {
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int sy = 0; sy < perAxis; ++sy) {
        for (int sx = 0; sx < perAxis; ++sx) {
            const double px = x + (sx + 0.5) * size / perAxis;
            const double py = y + (sy + 0.5) * size / perAxis;
            const PixelKeys keys = layout.At(px, py);
            AColor c(kGroutColor[0], kGroutColor[1], kGroutColor[2], 1.0f);
            if (!keys.grout) {
                SampleKeys sample;
                sample.time = t;
                sample.mtlNum = keys.mtlNum;
                sample.node =
                    keys.node > 0 && keys.node <= nodes.size() ? &nodes[keys.node - 1] : nullptr;
                sample.uvw = keys.uvw;
                sample.uvw99 = keys.uvw99;
                const auto across = static_cast<float>(size);
                const auto samples = static_cast<float>(perAxis);
                sample.duvw =
                    Point3(keys.duvw.x * across / samples, keys.duvw.y * across / samples, 0.0f);
                c = scope.Color(sc, sample);
            }
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    }
    const float n = static_cast<float>(perAxis * perAxis);
    for (int i = 0; i < 4; ++i) {
        out[i] = sum[i] / n;
    }
}

}  // namespace

long long SampleCount(const RenderSettings& settings) {
    return static_cast<long long>(settings.width) * settings.height * settings.samplesPerAxis *
           settings.samplesPerAxis;
}

namespace {

void CheckSettings(const RenderSettings& settings) {
    CheckImageSize(settings.width, settings.height);
    if (settings.samplesPerAxis < 1 || settings.samplesPerAxis > 16) {
        throw std::invalid_argument("samples per axis must be 1 to 16");
    }
}

// Shades the picture in squares of `size` pixels, perAxis² samples each, rows of squares
// top-down, into image: one texel per square. Its memory is kept when it has that size already.
void RenderSquares(const RenderScope& scope, const RenderSettings& settings, int size, int perAxis,
                   FloatImage& image) {
    CheckSettings(settings);

    const Layout layout(settings.layout, settings.width, settings.height);
    std::vector<SimpleNode> nodes;
    nodes.reserve(static_cast<std::size_t>(layout.NodeCount()));
    for (int i = 1; i <= layout.NodeCount(); ++i) {
        nodes.emplace_back(static_cast<ULONG>(i));
    }

    const int squareColumns = DraftSide(settings.width, size);
    const int squareRows = DraftSide(settings.height, size);
    if (image.width != squareColumns || image.height != squareRows) {
        image = FloatImage(squareColumns, squareRows);
    }
    const int threads = settings.threads > 0 ? settings.threads : tbb::task_arena::automatic;
    tbb::task_arena arena(threads);
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, image.height), [&](const tbb::blocked_range<int>& rows) {
                ClearUpperVectorState();
                SimpleShadeContext sc;
                for (int row = rows.begin(); row != rows.end(); ++row) {
                    if (settings.stopRequested && settings.stopRequested()) {
                        return;
                    }
                    for (int column = 0; column < image.width; ++column) {
                        ShadeSquare(scope, layout, nodes, sc, settings.time, column * size,
                                    row * size, size, perAxis, image.Texel(column, row));
                    }
                    if (settings.progress && size == 1) {
                        settings.progress->Advance(1);
                    }
                }
            });
    });
}

}  // namespace

FloatImage RenderMap(RenderScope& scope, const RenderSettings& settings) {
    CheckSettings(settings);
    scope.Update(settings.time);
    return RenderUpdatedMap(scope, settings);
}

FloatImage RenderUpdatedMap(const RenderScope& scope, const RenderSettings& settings) {
    FloatImage image;
    RenderUpdatedMapInto(scope, settings, image);
    return image;
}

void RenderUpdatedMapInto(const RenderScope& scope, const RenderSettings& settings,
                          FloatImage& image) {
    RenderSquares(scope, settings, 1, settings.samplesPerAxis, image);
}

FloatImage RenderDraft(const RenderScope& scope, const RenderSettings& settings, int block) {
    if (block < 1 || block > kLargestDraftBlock) {
        throw std::invalid_argument("a draft block must be 1 to 64 pixels wide");
    }
    FloatImage image;
    RenderSquares(scope, settings, block, 1, image);
    return image;
}

int DraftSide(int pixels, int block) {
    return (pixels + block - 1) / block;
}
