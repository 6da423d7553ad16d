#include "host/classes/images/MipPyramid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/classes/images/ImageSampler.h"

namespace {

// The source texels a target texel covers along one axis, each with the length of it that the
// target covers: target texel i spans [i, i + 1) * source / target in source texels. Lengths
// are whole texels when the source halves evenly, fractions otherwise: counting shares of 2 and
// 3 texels alike would weight some texels more than others (on an image 70000 texels wide, half
// black and half white, the top level came out 0.466). Positions are computed in doubles: a
// side may be far longer than 46341 texels, where i * source passes 2^31.
struct Cover {
    int first = 0;
    int count = 0;
    double length[4] = {0.0, 0.0, 0.0, 0.0};  // a span of at most 3 touches at most 4
};

Cover CoverOf(int i, int source, int target) {
    const double begin = static_cast<double>(i) * source / target;
    const double end = static_cast<double>(i + 1) * source / target;
    Cover cover;
    cover.first = static_cast<int>(std::floor(begin));
    const int last = std::min(source, static_cast<int>(std::ceil(end))) - 1;
    for (int s = cover.first; s <= last && cover.count < 4; ++s) {
        cover.length[cover.count++] =
            std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
    }
    return cover;
}

FloatImage Downsample(const FloatImage& src) {
    FloatImage dst(std::max(1, src.width / 2), std::max(1, src.height / 2));
    std::vector<Cover> columns(static_cast<std::size_t>(dst.width));
    for (int x = 0; x < dst.width; ++x) {
        columns[static_cast<std::size_t>(x)] = CoverOf(x, src.width, dst.width);
    }
    for (int y = 0; y < dst.height; ++y) {
        const Cover rows = CoverOf(y, src.height, dst.height);
        for (int x = 0; x < dst.width; ++x) {
            const Cover& cols = columns[static_cast<std::size_t>(x)];
            double sum[4] = {0.0, 0.0, 0.0, 0.0};
            double area = 0.0;
            for (int j = 0; j < rows.count; ++j) {
                for (int i = 0; i < cols.count; ++i) {
                    const double weight = rows.length[j] * cols.length[i];
                    const float* t = src.Texel(cols.first + i, rows.first + j);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += weight * t[c];
                    }
                    area += weight;
                }
            }
            float* d = dst.Texel(x, y);
            for (int c = 0; c < 4; ++c) {
                d[c] = static_cast<float>(sum[c] / area);
            }
        }
    }
    return dst;
}

}  // namespace

MipPyramid::MipPyramid(const FloatImage& image) : base(image) {
    const FloatImage* below = &base;
    while (below->width > 1 || below->height > 1) {
        levels.push_back(Downsample(*below));
        below = &levels.back();
    }
}

void MipPyramid::Sample(double u, double v, double footprintTexels, float out[4]) const {
    const double top = NumLevels() - 1;
    const double lod = footprintTexels > 1.0 ? std::min(std::log2(footprintTexels), top) : 0.0;
    const int lower = static_cast<int>(std::floor(lod));
    const double t = lod - lower;
    SampleBilinear(Level(lower), u, v, out);
    if (t > 0.0 && lower + 1 < NumLevels()) {
        float upper[4];
        SampleBilinear(Level(lower + 1), u, v, upper);
        for (int c = 0; c < 4; ++c) {
            out[c] = static_cast<float>(out[c] + (upper[c] - out[c]) * t);
        }
    }
}
