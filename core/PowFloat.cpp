#include "core/PowFloat.h"

#include <cstdint>

using namespace pow_float_kernel;

namespace {

// What kind of number a float exponent is: not an integer, an odd or an even integer.
enum class IntegerKind { None, Odd, Even };

IntegerKind KindOf(std::uint32_t bits) {
    const int e = static_cast<int>((bits >> 23) & 0xFFu) - 127;
    if (e < 0) {
        return (bits << 1) == 0 ? IntegerKind::Even : IntegerKind::None;
    }
    if (e > 23) {
        return IntegerKind::Even;  // all floats from 2^24 on (and infinity)
    }
    const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const std::uint32_t unitBit = 1u << (23 - e);
    if ((mantissa & (unitBit - 1u)) != 0) {
        return IntegerKind::None;
    }
    return (mantissa & unitBit) != 0 ? IntegerKind::Odd : IntegerKind::Even;
}

// Everything but a positive normal base under a finite exponent, as std::pow has it.
float SpecialPow(float x, float y) {
    const std::uint32_t ix = FloatBits(x);
    const std::uint32_t iy = FloatBits(y);
    if ((iy << 1) == 0 || x == 1.0f) {
        return 1.0f;  // even for a NaN on the other side
    }
    if (x != x || y != y) {
        return x + y;
    }
    std::uint32_t sign = 0;
    std::uint32_t ax = ix & 0x7FFFFFFFu;
    if (ix != ax) {
        const IntegerKind kind = KindOf(iy);
        // A negative finite base under a fractional power has no real result.
        if (kind == IntegerKind::None && ax != 0 && ax != 0x7F800000u) {
            return BitsFloat(0x7FC00000u);
        }
        sign = kind == IntegerKind::Odd ? 0x80000000u : 0u;
        if (ax == 0x3F800000u) {
            return BitsFloat(sign | 0x3F800000u);  // -1 under an integer (or infinite) power
        }
    }
    const bool negativeY = (iy >> 31) != 0;
    std::uint32_t result = 0;
    if ((iy & 0x7FFFFFFFu) == 0x7F800000u) {
        // |x| > 1 grows to infinity under +inf, |x| < 1 under -inf; the other way they vanish.
        result = (ax > 0x3F800000u) != negativeY ? 0x7F800000u : 0u;
    } else if (ax == 0) {
        result = negativeY ? 0x7F800000u : 0u;
    } else if (ax == 0x7F800000u) {
        result = negativeY ? 0u : 0x7F800000u;
    } else if (ax < 0x00800000u) {
        // A subnormal base: scaled by 2^23 (exact) to a normal one.
        result = FloatBits(PositivePow(FloatBits(BitsFloat(ax) * 0x1p23f), -23, y));
    } else {
        result = FloatBits(PositivePow(ax, 0, y));
    }
    return BitsFloat(sign | result);
}

}  // namespace

float PowFloat(float base, float exponent) {
    const std::uint32_t ix = FloatBits(base);
    if (IsPositiveNormal(ix) && IsFinite(FloatBits(exponent))) {
        return PositivePow(ix, 0, exponent);
    }
    return SpecialPow(base, exponent);
}
