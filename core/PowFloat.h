// The gamma step's power with the same bits on every platform. The C libraries' single-
// precision powf differ in the last bit (glibc's and mingw-w64's do, for about one argument
// pair in 1500), and sample evaluation must not; their double-precision pow agree but cost
// about twice powf. So the power is computed here from IEEE double additions, multiplications
// and integer operations only (no library call, no fused multiply-add), which every platform
// rounds alike, and rounded once to float. Its error stays near 2^-45 of the result, so the
// float is at most one unit in the last place from the correctly rounded power and equal to
// it for all but about one argument pair in a million (exact ties such as 13-bit bases
// squared, and pairs whose power lies that close to a rounding boundary).
#pragma once

#include <cstdint>

#include "core/PowFloatKernel.h"

// base raised to exponent, with std::pow's results for the special cases: NaN for a NaN base
// or a negative base under a non-integer exponent, the sign of a negative base kept under an
// odd integer exponent.
float PowFloat(float base, float exponent);

// The three channels of a colour under one exponent: each result is PowFloat(base[i],
// exponent). Inline: the per-sample path takes the usual case without a call.
inline void PowFloat3(const float base[3], float exponent, float result[3]) {
    using namespace pow_float_kernel;
    const std::uint32_t b0 = FloatBits(base[0]);
    const std::uint32_t b1 = FloatBits(base[1]);
    const std::uint32_t b2 = FloatBits(base[2]);
    if (IsPositiveNormal(b0) && IsPositiveNormal(b1) && IsPositiveNormal(b2) &&
        IsFinite(FloatBits(exponent))) {
        // Three independent chains in one body, which the processor overlaps.
        result[0] = PositivePow(b0, 0, exponent);
        result[1] = PositivePow(b1, 0, exponent);
        result[2] = PositivePow(b2, 0, exponent);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        result[i] = PowFloat(base[i], exponent);
    }
}
