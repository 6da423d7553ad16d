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

// base raised to exponent, with std::pow's results for the special cases: NaN for a NaN base
// or a negative base under a non-integer exponent, the sign of a negative base kept under an
// odd integer exponent.
float PowFloat(float base, float exponent);

// The three channels of a colour under one exponent: each result is PowFloat(base[i],
// exponent), in one call instead of three on the per-sample path.
void PowFloat3(const float base[3], float exponent, float result[3]);
