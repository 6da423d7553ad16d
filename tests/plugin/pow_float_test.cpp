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

// The correctly rounded power, from the double-precision one: they agree on every pair of a
// dense grid of channel values and gamma exponents (and beyond), as on the sample set's.
TEST(PowFloat, CorrectlyRoundedOverChannelsAndGammas) {
    for (int i = 1; i <= 400; ++i) {
        const float base = static_cast<float>(i) / 256.0f + 1.0f / 3.0f - 0.33f;
        for (int j = 1; j <= 200; ++j) {
            const float exponent = static_cast<float>(j) * 0.0371f;
            const auto expected = static_cast<float>(
                std::pow(static_cast<double>(base), static_cast<double>(exponent)));
            ASSERT_EQ(Bits(PowFloat(base, exponent)), Bits(expected)) << base << " ^ " << exponent;
        }
    }
}

}  // namespace
