// Placements drawn per key: the draws, the transform of coordinates, footprint and bump basis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/SampleKey.h"
#include "uvjitter/HexBlend.h"
#include "uvjitter/HexGrid.h"
#include "uvjitter/Placement.h"

namespace {

// Used only to turn degrees to radians for the library comparisons and to read angles back from a
// placement's matrix.
constexpr double kPi = 3.14159265358979323846;

// Settings whose offset ranges are both zero, so a drawn placement carries no random translation;
// every other field keeps its default.
JitterSettings Still() {
    JitterSettings s;
    s.offsetU = 0.0f;
    s.offsetV = 0.0f;
    return s;
}

// Quarter-turn angles must come out as exact 0 and plus or minus 1, with no rounding residue, so
// quarter-step placements can map whole texels. The outputs start at 9 so that a call which leaves
// one unwritten fails.
TEST(CosSinDegrees, QuarterTurnsAreExactAndOtherAnglesMatchTheLibrary) {
    struct Case {
        double degrees, cosine, sine;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{90, 0, 1}, Case{-90, 0, -1}, Case{180, -1, 0},
                          Case{-180, -1, 0}, Case{270, 0, -1}, Case{360, 1, 0}}) {
        double co = 9, si = 9;
        CosSinDegrees(c.degrees, co, si);
        EXPECT_EQ(co, c.cosine) << c.degrees;
        EXPECT_EQ(si, c.sine) << c.degrees;
    }
    // Accurate far beyond what a float coordinate resolves.
    for (double d = -180.0; d <= 180.0; d += 0.37) {
        double co = 0, si = 0;
        CosSinDegrees(d, co, si);
        EXPECT_NEAR(co, std::cos(d * kPi / 180.0), 1e-11) << d;
        EXPECT_NEAR(si, std::sin(d * kPi / 180.0), 1e-11) << d;
    }
}

// Changing the turn, flip and scale settings must not move the offset draws: both placements share
// key 7 and seed 12345, and their offsets must match bit for bit while m00 differs.
TEST(DrawPlacement, EachSettingDrawsItsOwnNumberSoChangingOneLeavesTheOthers) {
    JitterSettings s;
    s.offsetU = 0.5f;
    s.offsetV = 0.25f;
    const Placement base = DrawPlacement(s, SampleSeed(7, 12345), 0.5, 0.5);
    JitterSettings turned = s;
    turned.rotate = 45.0f;
    turned.flipU = 0.5f;
    turned.scaleMin = 0.5f;
    turned.scaleMax = 2.0f;
    const Placement other = DrawPlacement(turned, SampleSeed(7, 12345), 0.5, 0.5);
    EXPECT_EQ(base.offsetU, other.offsetU);
    EXPECT_EQ(base.offsetV, other.offsetV);
    EXPECT_NE(base.m00, other.m00);
    // The same key and seed always give the same placement.
    const Placement again = DrawPlacement(turned, SampleSeed(7, 12345), 0.5, 0.5);
    EXPECT_EQ(other.m00, again.m00);
    EXPECT_EQ(other.m01, again.m01);
    EXPECT_EQ(other.offsetV, again.offsetV);
}

// The offsetU bound has 1e-7 of slack because 0.3f widened to double is slightly above 0.3. Scale
// is read as the length of the matrix's first column, and the angle from that column's direction.
TEST(DrawPlacement, DrawsStayInsideTheirRanges) {
    JitterSettings s;
    s.offsetU = 0.3f;
    s.offsetV = 1.0f;
    s.rotate = 30.0f;
    s.scaleMin = 2.0f;  // the pair in either order
    s.scaleMax = 0.5f;
    std::vector<double> scales;
    for (std::int32_t key = -500; key < 500; ++key) {
        const Placement p = DrawPlacement(s, SampleSeed(key, 99), 0.5, 0.5);
        EXPECT_GE(p.offsetU, 0.0);
        EXPECT_LE(p.offsetU, 0.3 + 1e-7);
        EXPECT_LE(p.offsetV, 1.0);
        const double scale = std::sqrt(p.m00 * p.m00 + p.m10 * p.m10);
        EXPECT_GE(scale, 0.5 - 1e-6);
        EXPECT_LE(scale, 2.0 + 1e-6);
        const double angle = std::atan2(p.m10, p.m00) * 180.0 / kPi;
        EXPECT_LE(std::fabs(angle), 30.0 + 1e-9);
        scales.push_back(scale);
    }
    // Log-uniform: as many copies shrink as grow.
    int below = 0;
    for (double x : scales) {
        below += x < 1.0 ? 1 : 0;
    }
    EXPECT_NEAR(below, 500, 60);
}

// The allowed quarter-turn counts grow with the limit: 45 degrees admits none, 90 and 179 admit
// one either way, and 180 admits all four. Each case checks the 400 keys against the set of turns
// seen.
TEST(DrawPlacement, QuarterStepsTurnOnlyByMultiplesOfNinetyWithinTheLimit) {
    struct Case {
        float rotate;
        std::vector<int> allowed;  // quarter turns, counter-clockwise
    };
    for (const Case& c : {Case{45.0f, {0}}, Case{90.0f, {-1, 0, 1}}, Case{179.0f, {-1, 0, 1}},
                          Case{180.0f, {0, 1, 2, 3}}}) {
        JitterSettings s = Still();
        s.rotate = c.rotate;
        s.rotateSteps = RotateSteps::Quarters;
        std::vector<int> seen;
        for (std::int32_t key = 0; key < 400; ++key) {
            const Placement p = DrawPlacement(s, SampleSeed(key, 5), 0.5, 0.5);
            // Exact: every entry is 0 or +-1.
            for (double m : {p.m00, p.m01, p.m10, p.m11}) {
                EXPECT_TRUE(m == 0.0 || m == 1.0 || m == -1.0) << m;
            }
            int q = static_cast<int>(std::lround(std::atan2(p.m10, p.m00) / (kPi / 2)));
            // With four choices, a turn of -1 quarter is the same as 3, so negatives are wrapped
            // into 0 to 3 before comparing.
            if (c.allowed.back() == 3 && q < 0) {
                q += 4;
            }
            // A half turn whose m10 is negative zero makes atan2 return minus pi, which rounds to
            // -2; it is counted as 2.
            if (q == -2) {
                q = 2;
            }
            if (std::find(seen.begin(), seen.end(), q) == seen.end()) {
                seen.push_back(q);
            }
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.allowed) << c.rotate;
    }
}

// With the default rotate and scale the diagonal is exactly plus or minus 1, so a flip chance of 0
// or 1 must give the same diagonal for all 600 keys.
TEST(DrawPlacement, FlipChancesOfZeroAndOneAreNeverAndAlways) {
    JitterSettings never = Still();
    JitterSettings always = Still();
    always.flipU = 1.0f;
    always.flipV = 1.0f;
    for (std::int32_t key = -300; key < 300; ++key) {
        const Placement n = DrawPlacement(never, SampleSeed(key, 1), 0.5, 0.5);
        const Placement a = DrawPlacement(always, SampleSeed(key, 1), 0.5, 0.5);
        ASSERT_EQ(n.m00, 1.0);
        ASSERT_EQ(n.m11, 1.0);
        ASSERT_EQ(a.m00, -1.0);
        ASSERT_EQ(a.m11, -1.0);
    }
}

TEST(Placement, FootprintAndBasisFollowTheTransform) {
    Placement p;
    // A quarter turn that also doubles: du and dv trade places and double.
    p.m00 = 0.0;
    p.m01 = -2.0;
    p.m10 = 2.0;
    p.m11 = 0.0;
    // Footprint (0.01, 0.03) under this matrix: the placed du is 2 times 0.03 = 0.06 and the
    // placed dv is 2 times 0.01 = 0.02, while w passes through unchanged.
    const Point3 d = p.ApplyToFootprint(Point3(0.01f, 0.03f, 0.5f));
    EXPECT_FLOAT_EQ(d.x, 0.06f);
    EXPECT_FLOAT_EQ(d.y, 0.02f);
    EXPECT_FLOAT_EQ(d.z, 0.5f);

    // A surface P = origin + u a + v b: the placed basis must be the derivative of P along the
    // placed coordinates, which a finite difference through the inverse transform gives.
    p.m00 = 0.6;
    p.m01 = -1.1;
    p.m10 = 0.7;
    p.m11 = 0.4;
    p.pivotU = 0.5;
    p.pivotV = 0.5;
    p.offsetU = 0.2;
    const Point3 a(1.0f, 0.5f, 0.0f), b(-0.25f, 2.0f, 1.0f);
    Point3 du, dv;
    p.ApplyToBasis(a, b, du, dv);
    const auto surfaceAtPlaced = [&](double up, double vp) {
        // uv = inverse(M) (uv' - pivot - offset) + pivot
        const double det = p.m00 * p.m11 - p.m01 * p.m10;
        const double x = up - p.pivotU - p.offsetU, y = vp - p.pivotV - p.offsetV;
        const double u = (p.m11 * x - p.m01 * y) / det + p.pivotU;
        const double v = (-p.m10 * x + p.m00 * y) / det + p.pivotV;
        return Point3(static_cast<float>(u * a.x + v * b.x), static_cast<float>(u * a.y + v * b.y),
                      static_cast<float>(u * a.z + v * b.z));
    };
    // P is linear in the placed coordinates, so the forward difference is exact apart from float
    // rounding; the 2e-3 tolerance covers the float casts of P.
    const double h = 1e-3;
    const Point3 fdU =
        (surfaceAtPlaced(0.3 + h, 0.4) - surfaceAtPlaced(0.3, 0.4)) * static_cast<float>(1.0 / h);
    const Point3 fdV =
        (surfaceAtPlaced(0.3, 0.4 + h) - surfaceAtPlaced(0.3, 0.4)) * static_cast<float>(1.0 / h);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(du[k], fdU[k], 2e-3) << k;
        EXPECT_NEAR(dv[k], fdV[k], 2e-3) << k;
    }
}

// Cells follow floor: 1.0 opens cell 1, the float just below 1 stays in cell 0, -0.0 is in cell 0,
// and -1e-8 is in cell -1. A coordinate too large for int32, and NaN, both give INT32_MIN. The
// loop then needs all 65536 cells around the origin to have distinct keys.
TEST(UVCellKey, CellBordersBelongToTheCellAboveAndNeighboursDiffer) {
    struct Case {
        float u, v;
        std::int32_t cu, cv;
    };
    for (const Case& c :
         {Case{1.0f, 0.0f, 1, 0}, Case{0.99999994f, 0.0f, 0, 0}, Case{-0.0f, 2.5f, 0, 2},
          Case{-1e-8f, 0.0f, -1, 0}, Case{-1.0f, -1.0f, -1, -1}, Case{1e12f, 0.0f, INT32_MIN, 0},
          Case{std::nanf(""), 3.0f, INT32_MIN, 3}}) {
        EXPECT_EQ(UVCellKey(c.u, c.v), CellKey(c.cu, c.cv)) << c.u << ", " << c.v;
    }
    std::vector<std::int32_t> keys;
    for (std::int32_t cu = -128; cu < 128; ++cu) {
        for (std::int32_t cv = -128; cv < 128; ++cv) {
            keys.push_back(CellKey(cu, cv));
        }
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// The steps of 0.0731 and 0.0917 are unrelated to the grid, so samples land at many different
// spots inside its triangles and on either side of their edges.
TEST(HexCorners, WeightsAreBarycentricAndContinuousAcrossTriangleEdges) {
    for (double u = -3.0; u < 3.0; u += 0.0731) {
        for (double v = -3.0; v < 3.0; v += 0.0917) {
            const auto corners = HexCornersAt(u, v);
            double sum = 0, cu = 0, cv = 0;
            for (const HexCorner& c : corners) {
                EXPECT_GE(c.weight, 0.0);
                sum += c.weight;
                cu += c.weight * c.u;
                cv += c.weight * c.v;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
            // The weights reproduce the sample's position from the corners.
            EXPECT_NEAR(cu, u, 1e-9);
            EXPECT_NEAR(cv, v, 1e-9);
        }
    }
}

// Width 1 keeps the barycentric share of 0.5 unchanged, while width 0.1 pushes the largest corner
// above 0.99; the three shares still sum to 1 after the smallest is dropped.
TEST(HexShares, SharpenWithNarrowerWidthsAndDropNegligibleCopies) {
    const std::array<double, 3> bary = {0.5, 0.3, 0.2};
    const auto wide = HexShares(bary, HexBlendExponent(1.0f));
    EXPECT_NEAR(wide[0], 0.5, 1e-6);
    const auto narrow = HexShares(bary, HexBlendExponent(0.1f));
    EXPECT_GT(narrow[0], 0.99);
    EXPECT_EQ(narrow[2], 0.0);  // 0.2^10 / 0.5^10 is below 1/4096
    EXPECT_NEAR(narrow[0] + narrow[1] + narrow[2], 1.0, 1e-12);
}

}  // namespace
