// The UV Jitter over a real bitmap file: a quarter turn and a mirror give exactly the turned or
// mirrored texels, and the bitmap's filtering sees the footprint the placement makes (a turned
// copy blurs as much as an unturned one, a copy drawn twice as large half as much).
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SampleKey.h"
#include "host/classes/BitmapTexture.h"
#include "host/classes/SimpleShadeContext.h"
#include "uvjitter/JitterShading.h"
#include "uvjitter/Placement.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 16;

// A 16 x 16 image whose every texel differs from every other, with smooth gradients and a
// little high-frequency detail, so any wrong texel or any change of blur shows.
class TexelBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kaleidra-jitter-bitmap-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                pixels.push_back(static_cast<std::uint8_t>(x * 16 + 3));
                pixels.push_back(static_cast<std::uint8_t>(y * 16 + 5));
                pixels.push_back(static_cast<std::uint8_t>(((x * 7 + y * 13) % 16) * 16));
            }
        }
        const std::string path = (folder / "texels.png").string();
        auto out = OIIO::ImageOutput::create(path);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->open(path, OIIO::ImageSpec(kSide, kSide, 3, OIIO::TypeDesc::UINT8)));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::UINT8, pixels.data()));
        ASSERT_TRUE(out->close());
        bitmap.SetMapName(std::wstring(path.begin(), path.end()).c_str());
    }
    void TearDown() override { fs::remove_all(folder); }

    // Makes the bitmap a ramp that brightens along u only.
    void UseRamp() {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                for (int c = 0; c < 3; ++c) {
                    pixels.push_back(static_cast<std::uint8_t>(x * 16 + 8));
                }
            }
        }
        const std::string path = (folder / "ramp.png").string();
        auto out = OIIO::ImageOutput::create(path);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->open(path, OIIO::ImageSpec(kSide, kSide, 3, OIIO::TypeDesc::UINT8)));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::UINT8, pixels.data()));
        ASSERT_TRUE(out->close());
        bitmap.SetMapName(std::wstring(path.begin(), path.end()).c_str());
        UseFiltering(FILTER_PYR);
    }

    void UseFiltering(int filtering) {
        bitmap.SetFilterType(filtering);
        Interval valid = FOREVER;
        bitmap.Update(0, valid);
    }

    AColor Bitmap(double u, double v, double du, double dv) {
        SimpleShadeContext sc;
        sc.SetUVW(1, Point3(static_cast<float>(u), static_cast<float>(v), 0.0f));
        sc.SetDUVW(1, Point3(static_cast<float>(du), static_cast<float>(dv), 0.0f));
        return bitmap.EvalColor(sc);
    }

    AColor Jittered(const JitterShading& shading, int key, double u, double v, double du,
                    double dv) {
        SimpleShadeContext sc;
        sc.mtlNum = key;
        sc.SetUVW(1, Point3(static_cast<float>(u), static_cast<float>(v), 0.0f));
        sc.SetDUVW(1, Point3(static_cast<float>(du), static_cast<float>(dv), 0.0f));
        return shading.EvalColor(sc, &bitmap, &owner);
    }

    fs::path folder;
    BitmapTexture bitmap;
    BitmapTexture owner;  // the jitter's cache key
};

// Settings keyed by material ID, no offset, with the given turn and flips.
JitterShading Shading(float rotate, RotateSteps steps, float flipU, float flipV) {
    JitterShading shading;
    shading.settings.keyBy = SampleKeySource::MaterialId;
    shading.settings.offsetU = 0.0f;
    shading.settings.offsetV = 0.0f;
    shading.settings.rotate = rotate;
    shading.settings.rotateSteps = steps;
    shading.settings.flipU = flipU;
    shading.settings.flipV = flipV;
    return shading;
}

// The first key whose placement has the wanted matrix.
int KeyWith(const JitterSettings& s, double m00, double m01, double m10, double m11) {
    for (int key = 0; key < 1000; ++key) {
        const Placement p = DrawPlacement(s, SampleSeed(key, s.seed), 0.5, 0.5);
        if (p.m00 == m00 && p.m01 == m01 && p.m10 == m10 && p.m11 == m11) {
            return key;
        }
    }
    ADD_FAILURE() << "no key has that placement";
    return 0;
}

bool SameBits(const AColor& a, const AColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(TexelBitmap, QuarterTurnsAndMirrorsMoveWholeTexels) {
    UseFiltering(FILTER_NADA);
    struct Case {
        const char* name;
        JitterShading shading;
        double m00, m01, m10, m11;
        // Where the copy's texel centre (u, v) comes from in the image.
        double (*fromU)(double u, double v);
        double (*fromV)(double u, double v);
    };
    const Case cases[] = {
        {"quarter turn", Shading(90.0f, RotateSteps::Quarters, 0.0f, 0.0f), 0, -1, 1, 0,
         [](double, double v) { return 1.0 - v; }, [](double u, double) { return u; }},
        {"half turn", Shading(180.0f, RotateSteps::Quarters, 0.0f, 0.0f), -1, 0, 0, -1,
         [](double u, double) { return 1.0 - u; }, [](double, double v) { return 1.0 - v; }},
        {"mirror in u", Shading(0.0f, RotateSteps::Free, 1.0f, 0.0f), -1, 0, 0, 1,
         [](double u, double) { return 1.0 - u; }, [](double, double v) { return v; }},
        {"mirror in v", Shading(0.0f, RotateSteps::Free, 0.0f, 1.0f), 1, 0, 0, -1,
         [](double u, double) { return u; }, [](double, double v) { return 1.0 - v; }},
    };
    for (const Case& c : cases) {
        const int key = KeyWith(c.shading.settings, c.m00, c.m01, c.m10, c.m11);
        std::vector<float> seen;
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                const double u = (i + 0.5) / kSide, v = (j + 0.5) / kSide;
                const AColor got = Jittered(c.shading, key, u, v, 0.0, 0.0);
                const AColor want = Bitmap(c.fromU(u, v), c.fromV(u, v), 0.0, 0.0);
                ASSERT_TRUE(SameBits(got, want)) << c.name << " at texel " << i << ", " << j;
                seen.push_back(got.r * 1024.0f + got.g);
            }
        }
        // Every texel of the image exactly once: a permutation, nothing between texels.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c.name;
    }
}

TEST_F(TexelBitmap, FilteringSeesThePlacedFootprint) {
    for (int filtering : {FILTER_PYR, FILTER_SAT}) {
        UseFiltering(filtering);
        const double d = 3.0 / kSide;  // three texels: a clearly blurred look-up

        // A quarter turn blurs exactly as much as no turn: the footprint's u and v trade places.
        const JitterShading quarter = Shading(90.0f, RotateSteps::Quarters, 0.0f, 0.0f);
        const int turned = KeyWith(quarter.settings, 0, -1, 1, 0);
        for (double u : {0.21, 0.5, 0.77}) {
            const double v = 0.37;
            EXPECT_TRUE(SameBits(Jittered(quarter, turned, u, v, d, 0.5 * d),
                                 Bitmap(1.0 - v, u, 0.5 * d, d)))
                << filtering << " at " << u;
        }

        // Any turn keeps the footprint's size: a square footprint stays as wide as it was (its
        // bounding box would grow and blur every turned copy).
        const JitterShading free = Shading(90.0f, RotateSteps::Free, 0.0f, 0.0f);
        for (int key : {3, 4, 5}) {
            const Placement p = DrawPlacement(free.settings, SampleSeed(key, 12345), 0.5, 0.5);
            ASSERT_GT(std::fabs(p.m01), 0.05) << "key " << key << " barely turns";
            const double u = 0.3, v = 0.6;
            const Point3 placed = p.Apply(Point3(static_cast<float>(u), static_cast<float>(v), 0));
            EXPECT_TRUE(SameBits(Jittered(free, key, u, v, d, d), Bitmap(placed.x, placed.y, d, d)))
                << filtering << " key " << key;
        }

        // A copy drawn at twice the size samples half the footprint at half the coordinates'
        // distance from the centre.
        JitterShading larger = Shading(0.0f, RotateSteps::Free, 0.0f, 0.0f);
        larger.settings.scaleMin = 2.0f;
        larger.settings.scaleMax = 2.0f;
        for (double u : {0.21, 0.5, 0.77}) {
            const double v = 0.62;
            EXPECT_TRUE(
                SameBits(Jittered(larger, 1, u, v, d, d),
                         Bitmap(0.5 * (u - 0.5) + 0.5, 0.5 * (v - 0.5) + 0.5, 0.5 * d, 0.5 * d)))
                << filtering << " at " << u;
        }
    }
}

TEST_F(TexelBitmap, BumpTurnsWithTheCopy) {
    UseRamp();
    // Unturned, the ramp tilts the normal along dP/du (x); a copy turned a quarter turn has its
    // ramp running along v, so the tilt must run along dP/dv (y) instead.
    const JitterShading still = Shading(0.0f, RotateSteps::Free, 0.0f, 0.0f);
    const JitterShading quarter = Shading(90.0f, RotateSteps::Quarters, 0.0f, 0.0f);
    const int turned = KeyWith(quarter.settings, 0, -1, 1, 0);
    SimpleShadeContext sc;
    sc.SetUVW(1, Point3(0.4f, 0.6f, 0.0f));
    sc.SetDUVW(1, Point3(1.0f / kSide, 1.0f / kSide, 0.0f));
    const Point3 flat = still.EvalNormalPerturb(sc, &bitmap, &owner);
    EXPECT_GT(std::fabs(flat.x), 10.0f * std::fabs(flat.y));
    sc.mtlNum = turned;
    sc.NewSample();
    const Point3 tilted = quarter.EvalNormalPerturb(sc, &bitmap, &owner);
    EXPECT_GT(std::fabs(tilted.y), 10.0f * std::fabs(tilted.x));
    EXPECT_NEAR(std::fabs(tilted.y), std::fabs(flat.x), 1e-3f * std::fabs(flat.x));
}

}  // namespace
