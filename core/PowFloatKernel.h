// The arithmetic of PowFloat (core/PowFloat.h), inline so that the per-sample code runs it
// without a call. Not an interface of its own: include core/PowFloat.h.
//
// x^y = 2^(y log2 x), in double precision from a float base and exponent: log2 by the
// exponent field, a table of 129 mantissa intervals and a degree-5 polynomial on the rest;
// exp2 by a table of 64 steps per octave and a degree-4 polynomial on the remainder. Only
// additions, multiplications and integer operations, each rounded as IEEE double arithmetic
// rounds it, so every compiler and C library gives the same bits; the double result is
// rounded once to float. The constants come from scripts/pow-float-tables.
//
// Error budget, relative to the result: the log2 polynomial is within 2^-54 of log2 x
// (absolute), the sums round within |t| 2^-52 where t = y log2 x (|t| <= 151 for a result
// that is neither 0 nor infinite), the exp2 polynomial is within 2^-47.5, the table entries
// and the last products round within a few 2^-53. All of it stays below about 2^-44 of the
// result, far below half a float ulp (2^-24), so the float is the correctly rounded power
// except when the exact power lies that close to a rounding boundary (or exactly on one).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pow_float_kernel {

struct LogEntry {
    double invc;  // 1/c rounded to 29 significant bits
    double logc;  // -log2(invc)
};

// A1 .. A5, C1 .. C4, kLogTable, kExp2Table and their sizes.
#include "core/PowFloatTables.inc"

inline std::uint32_t FloatBits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float BitsFloat(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

inline double BitsDouble(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

inline std::uint64_t DoubleBits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// log2 of a positive normal float given by its bits, plus `exponentBias`.
[[gnu::always_inline]] inline double Log2(std::uint32_t bits, int exponentBias) {
    // bits = 2^k z with z in [1, 2); c is the table's centre nearest z, and
    // log2 x = k + log2 c + log2(z / c), where z * invc is exact (24 times 29 bits) and so is
    // r = z * invc - 1 (Sterbenz: z * invc lies within 2^-8 of 1).
    const int k = static_cast<int>(bits >> 23) - 127 + exponentBias;
    const std::uint32_t mantissa = bits & 0x7FFFFFu;
    // Rounds the mantissa to the nearest table centre: entry 2^kLogTableBits is c = 2.
    constexpr int kDropped = 23 - kLogTableBits;
    const LogEntry& e = kLogTable[(mantissa + (1u << (kDropped - 1))) >> kDropped];
    const double z = BitsDouble(0x3FF0000000000000u | (static_cast<std::uint64_t>(mantissa) << 29));
    const double r = z * e.invc - 1.0;
    const double r2 = r * r;
    // r (A1 + A2 r + A3 r^2 + A4 r^3 + A5 r^4), in two halves the processor overlaps.
    const double poly = r * A1 + r2 * ((A2 + r * A3) + r2 * (A4 + r * A5));
    return (static_cast<double>(k) + e.logc) + poly;
}

// 2^t for t in [-151, 129].
[[gnu::always_inline]] inline double Exp2(double t) {
    // n = round(64 t) by the shift trick (round to nearest); t = n/64 + f, |f| <= 1/128, with
    // f exact: n/64 and t are multiples of t's ulp. 2^(n/64) comes from the table's bits with
    // n / 64 added to the exponent field.
    constexpr std::uint64_t kSteps = 1u << kExp2TableBits;
    constexpr double kShift = 0x1.8p52 / kSteps;
    const double shifted = t + kShift;
    const std::uint64_t n = DoubleBits(shifted);
    const double f = t - (shifted - kShift);
    const double scale = BitsDouble(kExp2Table[n & (kSteps - 1)] + (n << (52 - kExp2TableBits)));
    const double f2 = f * f;
    const double poly = f * C1 + f2 * ((C2 + f * C3) + f2 * C4);  // 2^f - 1
    return scale + scale * poly;
}

// x^y for a positive x given by its bits (normal, or a subnormal scaled to normal with
// exponentBias -23) and a finite y. Inlined into each caller, so that the three channels of
// PowFloat3 are one body.
[[gnu::always_inline]] inline float PositivePow(std::uint32_t bits, int exponentBias, float y) {
    const double t = Log2(bits, exponentBias) * static_cast<double>(y);
    // One test for the usual case; 2^t rounds to infinity from t = 128 on and to 0 below -150.
    if (std::fabs(t) <= 129.0 || (t < 0.0 && t >= -151.0)) {
        return static_cast<float>(Exp2(t));
    }
    return t > 0.0 ? BitsFloat(0x7F800000u) : 0.0f;
}

// The usual case, one test each: a positive normal base, a finite exponent.
inline bool IsPositiveNormal(std::uint32_t bits) {
    return bits - 0x00800000u < 0x7F000000u;
}

inline bool IsFinite(std::uint32_t bits) {
    return (bits & 0x7FFFFFFFu) < 0x7F800000u;
}

}  // namespace pow_float_kernel
