// The gamma step's power function: the same bits on every platform, so the Linux and Windows
// builds agree where the C libraries' powf do not (they differ in the last bit for about one
// argument pair in 1500).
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

}  // namespace
