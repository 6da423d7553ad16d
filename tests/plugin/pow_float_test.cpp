// The gamma step's power function: the same bits on every platform, so the Linux and Windows
// builds agree where the C libraries' powf do not (they differ in the last bit for about one
// argument pair in 1500), and the correctly rounded power almost everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/PowFloat.h"

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(std::uint32_t b) {
    float f = 0.0f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// The double-precision power rounded once to float: the correctly rounded result except where
// the exact power lies within about 1e-16 (relative) of a rounding boundary.
float Reference(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Distance in floats between two results of one sign (bit patterns are ordered like values).
std::uint32_t UlpDistance(float a, float b) {
    const std::uint32_t x = Bits(a);
    const std::uint32_t y = Bits(b);
    return x > y ? x - y : y - x;
}

// The pairs the gamma step sees, densely: bases over [0, 1e4] evenly in bit pattern (every
// binade down to the subnormals) and evenly in value over [0, 1] (colour channels), under
// exponents over (0, 100] evenly in bit pattern and evenly in value over [0.5, 2] (the usual
// gamma spread).
template <typename Visit>
void SweepGammaPairs(int bases, int exponents, Visit visit) {
    const std::uint32_t baseTop = Bits(1e4f);
    const std::uint32_t exponentTop = Bits(100.0f);
    for (int i = 0; i <= bases; ++i) {
        const double s = static_cast<double>(i) / bases;
        const float base[2] = {FromBits(static_cast<std::uint32_t>(s * baseTop)),
                               static_cast<float>(s)};
        for (int j = 1; j <= exponents; ++j) {
            const double e = static_cast<double>(j) / exponents;
            const float exponent[2] = {FromBits(static_cast<std::uint32_t>(e * exponentTop)),
                                       static_cast<float>(0.5 + 1.5 * e)};
            for (const float x : base) {
                for (const float y : exponent) {
                    visit(x, y);
                }
            }
        }
    }
}

TEST(PowFloat, SpecialCasesAsStdPowHasThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float base, exponent, expected;
    } cases[] = {
        {0.0f, 2.2f, 0.0f},   {-0.0f, 3.0f, -0.0f}, {-0.0f, 2.0f, 0.0f},  {1.0f, 7.5f, 1.0f},
        {-1.0f, 3.0f, -1.0f}, {-1.0f, 2.0f, 1.0f},  {-2.0f, 3.0f, -8.0f}, {-0.5f, 2.0f, 0.25f},
        {inf, 0.5f, inf},     {-inf, 0.5f, inf},    {-inf, 3.0f, -inf},   {0.5f, inf, 0.0f},
        {2.0f, inf, inf},     {4.0f, 0.5f, 2.0f},   {0.25f, 0.5f, 0.5f},  {2.0f, 10.0f, 1024.0f},
        {10.0f, 40.0f, inf},  {0.1f, 80.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(PowFloat(c.base, c.exponent)), Bits(c.expected))
            << c.base << " ^ " << c.exponent;
    }
    EXPECT_TRUE(std::isnan(PowFloat(-0.5f, 2.2f)));
    EXPECT_TRUE(std::isnan(PowFloat(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

// Every path of the function against the double-precision pow: zeros and infinities on either
// side, NaN where pow gives 1, signs of negative bases, subnormal bases, and results at the
// edges of the float range (overflow from 2^128 on, subnormal results, rounding to 0 below
// 2^-150).
TEST(PowFloat, EdgesAsTheDoublePowerHasThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float smallest = std::numeric_limits<float>::min();
    const float largest = std::numeric_limits<float>::max();
    const float cases[][2] = {
        {nan, 0.0f},        {nan, -0.0f},        {1.0f, nan},          {1.0f, -inf},
        {-1.0f, inf},       {-1.0f, -inf},       {-1.0f, nan},         {nan, 2.0f},
        {2.0f, nan},        {0.0f, -1.0f},       {-0.0f, -1.0f},       {-0.0f, -2.0f},
        {-0.0f, -0.5f},     {0.0f, inf},         {0.0f, -inf},         {-0.0f, 0.5f},
        {0.5f, -inf},       {2.0f, -inf},        {inf, -1.0f},         {inf, -inf},
        {inf, inf},         {-inf, -3.0f},       {-inf, -2.0f},        {-inf, -0.5f},
        {-inf, 2.0f},       {-2.0f, -3.0f},      {-3.0f, 16777216.0f}, {-3.0f, 17.0f},
        {-0.75f, 1e30f},    {-1.5f, -5.0f},      {-2.0f, 0.5f},        {-2.0f, inf},
        {tiny, 0.5f},       {tiny, 1.0f},        {tiny, -0.25f},       {-tiny, 3.0f},
        {3e-39f, 0.75f},    {smallest, 1.0f},    {largest, 1.0f},      {largest, 0.999f},
        {largest, 1.001f},  {2.0f, 127.99f},     {2.0f, 128.0f},       {2.0f, -149.0f},
        {2.0f, -149.5f},    {2.0f, -150.0f},     {2.0f, -150.01f},     {2.0f, -126.5f},
        {10.0f, 38.5f},     {10.0f, -44.9f},     {0.5f, 149.0f},       {0.5f, 150.5f},
        {1e4f, 100.0f},     {1e-4f, 100.0f},     {7.0f, -0.0f},        {7.0f, 1e-30f},
        {1.0000001f, 1e9f}, {0.99999994f, 3e8f}, {4.0f, 0.5f},         {0.5f, 3.0f},
    };
    for (const auto& c : cases) {
        const float expected = Reference(c[0], c[1]);
        const float actual = PowFloat(c[0], c[1]);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << c[0] << " ^ " << c[1];
        } else {
            EXPECT_EQ(Bits(actual), Bits(expected)) << c[0] << " ^ " << c[1] << " = " << actual;
        }
    }
}

// Accuracy over the pairs the gamma step sees: never more than one float apart from the
// double-precision power, and the same bits for all but a handful in a million.
TEST(PowFloat, MatchesTheDoublePowerAcrossTheGammaRange) {
    std::uint32_t worst = 0;
    float worstBase = 0.0f;
    float worstExponent = 0.0f;
    long pairs = 0;
    long differing = 0;
    SweepGammaPairs(1200, 1200, [&](float x, float y) {
        const std::uint32_t d = UlpDistance(PowFloat(x, y), Reference(x, y));
        if (d > worst) {
            worst = d;
            worstBase = x;
            worstExponent = y;
        }
        ++pairs;
        differing += d != 0;
    });
    EXPECT_LE(worst, 1u) << "at " << worstBase << " ^ " << worstExponent;
    EXPECT_LE(differing * 1000000, pairs) << differing << " of " << pairs << " pairs differ";
}

// The three-channel form gives each channel's PowFloat, also when one channel takes a special
// path (zero, negative, NaN, subnormal) or the exponent is not finite.
TEST(PowFloat, ThreeChannelsAsOneAtATime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float bases[][3] = {
        {0.8f, 0.2f, 0.1f}, {0.0f, 0.5f, 0.25f},  {0.5f, -0.5f, 0.7f},
        {0.3f, 0.6f, nan},  {1e-40f, 0.9f, 2.0f}, {inf, 0.5f, 1.0f},
    };
    const float exponents[] = {0.851759374f, 2.2f, 3.0f, 0.0f, inf, -inf, nan, 150.0f};
    for (const auto& b : bases) {
        for (const float y : exponents) {
            float result[3];
            PowFloat3(b, y, result);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Bits(result[i]), Bits(PowFloat(b[i], y)))
                    << "channel " << i << ": " << b[i] << " ^ " << y;
            }
        }
    }
}

// Results pinned bit for bit, so that each build (Linux and Windows run this test) is held to
// the same ones. The first six are pairs where glibc's powf gives another last bit; the others
// are gamma exponents of the sample set's kind on ordinary channel values.
TEST(PowFloat, PinnedResultsOnEveryPlatform) {
    const struct {
        float base, exponent;
        std::uint32_t bits;
    } cases[] = {
        {0.0108441403f, 3.93260217f, 0x32A122F2}, {0.00222070306f, 0.371012479f, 0x3DD43FA3},
        {0.031273827f, 10.4251318f, 0x256C8487},  {0.0121179689f, 3.2277348f, 0x352ED8FB},
        {0.0246828124f, 7.34584999f, 0x2BDA5D4E}, {0.0348152332f, 10.8332567f, 0x2537D409},
        {0.5f, 0.851759374f, 0x3F0DDA0F},         {0.25f, 0.851759374f, 0x3E9D33DD},
        {0.125f, 0.851759374f, 0x3E2E36F1},       {0.800000012f, 2.20000005f, 0x3F1CB055},
        {0.300000012f, 0.45449999f, 0x3F141CCA},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(PowFloat(c.base, c.exponent)), c.bits) << c.base << " ^ " << c.exponent;
    }
}

// Every result of a dense sweep, hashed and pinned, so that each build (Linux and Windows run
// this test) is held to the same 360,000 results: another table, polynomial or reduction, or
// a platform whose arithmetic strays from plain double rounding by more than a few units in
// the last place of a double, changes some of them.
TEST(PowFloat, SweepPinnedOnEveryPlatform) {
    std::uint32_t hash = 2166136261u;  // FNV-1a over the result bits
    SweepGammaPairs(300, 300, [&](float x, float y) {
        const std::uint32_t bits = Bits(PowFloat(x, y));
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((bits >> shift) & 0xFFu)) * 16777619u;
        }
    });
    EXPECT_EQ(hash, 0xE65803ECu);
}

}  // namespace
