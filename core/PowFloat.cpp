#include "core/PowFloat.h"

#include <cmath>
#include <limits>

namespace {

// ln 2 split so that k * kLn2High is exact for every exponent k a double can have.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kSqrtHalf = 0.70710678118654752440;

// ln(a) for finite a > 0: a = m * 2^e with m in [sqrt(1/2), sqrt(2)), and ln m = 2 atanh(s)
// with s = (m - 1) / (m + 1), |s| < 0.172, summed far past double precision.
double Log(double a) {
    int e = 0;
    double m = std::frexp(a, &e);
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double series = 0.0;
    for (int k = 25; k >= 1; k -= 2) {
        series = series * s2 + 1.0 / k;
    }
    return e * kLn2High + (2.0 * s * series + e * kLn2Low);
}

// e^t: t = k ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series, then scaled exactly.
double Exp(double t) {
    if (t > 710.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (t < -746.0) {
        return 0.0;
    }
    const double k = std::floor(t / kLn2 + 0.5);
    const double r = (t - k * kLn2High) - k * kLn2Low;
    double sum = 1.0;
    for (int n = 22; n >= 1; --n) {
        sum = 1.0 + sum * r / n;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

bool IsOddInteger(float y) {
    return y < 16777216.0f && std::floor(y) == y && std::fmod(y, 2.0f) == 1.0f;
}

}  // namespace

float PowFloat(float base, float exponent) {
    if (base != base) {
        return base;
    }
    const double magnitude = std::fabs(static_cast<double>(base));
    const bool negative = std::signbit(base);
    // Zero and infinity keep their kind under any positive power; only a negative base can
    // make a NaN, under a power that is not an integer.
    if (negative && magnitude != 0.0 && !std::isinf(magnitude) &&
        std::floor(exponent) != exponent) {
        return -std::numeric_limits<float>::quiet_NaN();
    }
    double result = magnitude;
    if (magnitude != 0.0 && magnitude != 1.0 && !std::isinf(magnitude)) {
        result = Exp(static_cast<double>(exponent) * Log(magnitude));
    }
    const auto value = static_cast<float>(result);
    return negative && IsOddInteger(exponent) ? -value : value;
}
