// The UV Jitter map's evaluation over a procedural texture that reports what it was handed:
// per-key determinism, the placed channel alone, the cache kept apart, and the hex blend's
// continuity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "core/SampleKey.h"
#include "host/classes/SimpleShadeContext.h"
#include "uvjitter/HexGrid.h"
#include "uvjitter/JitterShading.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A smooth texture that repeats once per unit in u and v; it reads channel 1 and remembers the
// coordinates and footprint of its last sample.
class WaveTexture : public Texmap {
public:
    AColor EvalColor(ShadeContext& sc) override {
        lastUVW = sc.UVW(1);
        lastDUVW = sc.DUVW(1);
        lastOtherChannel = sc.UVW(2);
        const double u = lastUVW.x, v = lastUVW.y;
        return AColor(static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * u)),
                      static_cast<float>(0.5 + 0.5 * std::cos(kTwoPi * v)),
                      static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * (u + v))), 1.0f);
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(1);
        return Point3(uvw.x, uvw.y, 0.0f);
    }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

    Point3 lastUVW, lastDUVW, lastOtherChannel;
};

// Stands for the map that owns the shading (its cache key).
class OwnerMap : public WaveTexture {};

AColor Shade(const JitterShading& shading, Texmap& texture, Texmap& owner, float u, float v,
             int mtlNum = 0) {
    SimpleShadeContext sc;
    sc.mtlNum = mtlNum;
    sc.SetUVW(1, Point3(u, v, 0.0f));
    sc.SetUVW(2, Point3(7.0f, 8.0f, 9.0f));
    return shading.EvalColor(sc, &texture, &owner);
}

bool SameBits(const AColor& a, const AColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(JitterShading, OnlyTheChosenChannelIsPlacedAndItsFootprintFollows) {
    JitterShading shading;
    shading.settings.keyBy = SampleKeySource::MaterialId;
    shading.settings.offsetU = 0.0f;
    shading.settings.offsetV = 0.0f;
    shading.settings.rotate = 90.0f;
    shading.settings.rotateSteps = RotateSteps::Quarters;
    WaveTexture texture;
    OwnerMap owner;
    // Find a key that turns by a quarter: u and v trade places in the footprint.
    for (int key = 0; key < 50; ++key) {
        SimpleShadeContext sc;
        sc.mtlNum = key;
        sc.SetUVW(1, Point3(0.25f, 0.5f, 0.75f));
        sc.SetUVW(2, Point3(7.0f, 8.0f, 9.0f));
        sc.SetDUVW(1, Point3(0.01f, 0.04f, 0.0f));
        shading.EvalColor(sc, &texture, &owner);
        EXPECT_EQ(texture.lastOtherChannel, Point3(7.0f, 8.0f, 9.0f));
        EXPECT_EQ(texture.lastUVW.z, 0.75f);
        if (texture.lastUVW.x != 0.25f) {
            EXPECT_FLOAT_EQ(texture.lastDUVW.x, 0.04f);
            EXPECT_FLOAT_EQ(texture.lastDUVW.y, 0.01f);
            return;
        }
    }
    FAIL() << "no key turned";
}

TEST(JitterShading, AKeysColourIsTheSameInAnyOrderOnAnyNumberOfThreads) {
    JitterShading shading;
    shading.settings.keyBy = SampleKeySource::UVCell;
    shading.settings.rotate = 180.0f;
    shading.settings.scaleMin = 0.5f;
    shading.settings.scaleMax = 2.0f;
    shading.settings.flipU = 0.5f;
    WaveTexture texture;
    OwnerMap owner;
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            points.emplace_back(-5.0f + 0.2531f * static_cast<float>(i),
                                -5.0f + 0.2417f * static_cast<float>(j));
        }
    }
    for (JitterBlend blend : {JitterBlend::Off, JitterBlend::Hex}) {
        shading.settings.blend = blend;
        std::vector<AColor> inOrder;
        for (const auto& p : points) {
            inOrder.push_back(Shade(shading, texture, owner, p.first, p.second));
        }
        // Shuffled, and split over four threads.
        std::vector<std::size_t> order(points.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
        std::vector<AColor> threaded(points.size());
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                WaveTexture own;  // the probe records its last sample: one per thread
                for (std::size_t k = t; k < order.size(); k += 4) {
                    const auto& p = points[order[k]];
                    threaded[order[k]] = Shade(shading, own, owner, p.first, p.second);
                }
            });
        }
        for (std::thread& th : threads) {
            th.join();
        }
        for (std::size_t k = 0; k < points.size(); ++k) {
            ASSERT_TRUE(SameBits(inOrder[k], threaded[k])) << k;
        }
    }
}

TEST(JitterShading, KeysByCellVaryPerRepeatAndStayWholeInsideOne) {
    JitterShading shading;  // UV cell, full random offset
    WaveTexture texture;
    OwnerMap owner;
    // Inside one cell the copy is one continuous placement: the texture sees the sample's
    // offset from the cell corner unchanged (no turn, no scale).
    const AColor a = Shade(shading, texture, owner, 3.1f, 4.2f);
    const Point3 placedA = texture.lastUVW;
    Shade(shading, texture, owner, 3.6f, 4.9f);
    const Point3 placedB = texture.lastUVW;
    EXPECT_NEAR(placedB.x - placedA.x, 0.5f, 1e-5f);
    EXPECT_NEAR(placedB.y - placedA.y, 0.7f, 1e-5f);
    // The next cell has its own offset.
    Shade(shading, texture, owner, 4.1f, 4.2f);
    EXPECT_GT(std::fabs((texture.lastUVW.x - 1.0f) - placedA.x), 1e-3f);
    (void)a;
}

TEST(JitterShading, WithoutATextureItIsOpaqueBlack) {
    JitterShading shading;
    OwnerMap owner;
    SimpleShadeContext sc;
    const AColor c = shading.EvalColor(sc, nullptr, &owner);
    EXPECT_TRUE(SameBits(c, AColor(0.0f, 0.0f, 0.0f, 1.0f)));
}

// A texture that caches its colour in the sample, as maps do: under the hex blend it is
// evaluated under three placements in one sample, and each must see its own coordinates.
class CachingTexture : public WaveTexture {
public:
    AColor EvalColor(ShadeContext& sc) override {
        AColor c;
        if (sc.GetCache(this, c)) {
            return c;
        }
        c = WaveTexture::EvalColor(sc);
        sc.PutCache(this, c);
        return c;
    }
};

TEST(JitterShading, ATextureThatCachesStillSeesEachPlacement) {
    JitterShading shading;
    shading.settings.blend = JitterBlend::Hex;
    shading.settings.blendWidth = 1.0f;  // three copies nearly everywhere
    WaveTexture plain;
    CachingTexture caching;
    OwnerMap owner;
    for (float u = 0.05f; u < 3.0f; u += 0.31f) {
        const AColor want = Shade(shading, plain, owner, u, 0.37f * u);
        const AColor got = Shade(shading, caching, owner, u, 0.37f * u);
        ASSERT_TRUE(SameBits(want, got)) << u;
    }
}

// The largest change of colour between neighbouring samples along a line, split by whether
// the two samples lie in the same cell (the same dominant corner of the grid) or not.
struct Steps {
    double insideCells = 0.0;
    double acrossBorders = 0.0;
    int borders = 0;
};

Steps StepsAlongLine(const JitterShading& shading, float u0, float v0, float du, float dv,
                     int count, bool hexCells) {
    WaveTexture texture;
    OwnerMap owner;
    Steps steps;
    AColor previous = Shade(shading, texture, owner, u0, v0);
    const auto cellOf = [&](float u, float v) {
        if (!hexCells) {
            return std::make_pair(CellIndex(u), CellIndex(v));
        }
        const auto corners = HexCornersAt(u, v);
        const HexCorner* best = &corners[0];
        for (const HexCorner& c : corners) {
            best = c.weight > best->weight ? &c : best;
        }
        return std::make_pair(best->i, best->j);
    };
    auto previousCell = cellOf(u0, v0);
    for (int k = 1; k <= count; ++k) {
        const float u = u0 + du * static_cast<float>(k), v = v0 + dv * static_cast<float>(k);
        const AColor c = Shade(shading, texture, owner, u, v);
        const double step = std::max({std::fabs(c.r - previous.r), std::fabs(c.g - previous.g),
                                      std::fabs(c.b - previous.b)});
        const auto cell = cellOf(u, v);
        if (cell == previousCell) {
            steps.insideCells = std::max(steps.insideCells, step);
        } else {
            steps.acrossBorders = std::max(steps.acrossBorders, step);
            ++steps.borders;
        }
        previous = c;
        previousCell = cell;
    }
    return steps;
}

TEST(JitterShading, TheHexBlendHasNoSeamWhereThePlainPlacementHasOne) {
    JitterShading shading;
    shading.settings.rotate = 180.0f;
    shading.settings.scaleMin = 0.7f;
    shading.settings.scaleMax = 1.4f;
    shading.settings.flipV = 0.5f;

    // Without the blend every cell border is a seam: the check below does see seams.
    const Steps plain = StepsAlongLine(shading, 0.013f, 0.021f, 0.0007f, 0.00031f, 20000, false);
    ASSERT_GT(plain.borders, 5);
    EXPECT_GT(plain.acrossBorders, 10.0 * plain.insideCells);

    shading.settings.blend = JitterBlend::Hex;
    for (float width : {0.1f, 0.25f, 1.0f}) {
        shading.settings.blendWidth = width;
        const Steps hex = StepsAlongLine(shading, 0.013f, 0.021f, 0.0007f, 0.00031f, 20000, true);
        ASSERT_GT(hex.borders, 5);
        EXPECT_LE(hex.acrossBorders, hex.insideCells) << width;
        // And steps shrink with the step length everywhere: no jump of any size.
        EXPECT_LT(hex.insideCells, 0.05) << width;
    }
}

}  // namespace
