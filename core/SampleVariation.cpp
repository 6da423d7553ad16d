#include "core/SampleVariation.h"

#include <cfloat>
#include <cmath>

#include "core/PowFloat.h"
#include "core/SampleRandom.h"
#include "hsv.h"

namespace {

// After the gamma step the channels must be finite numbers that HSV can work with: NaN (from a
// NaN sub-map channel, or a negative one under a fractional power) counts as 0, and
// infinities as a magnitude whose differences still fit a float.
constexpr float kChannelLimit = FLT_MAX / 4.0f;

float FiniteChannel(float x) {
    if (x != x) {
        return 0.0f;
    }
    return x > kChannelLimit ? kChannelLimit : (x < -kChannelLimit ? -kChannelLimit : x);
}

Color FiniteColor(const Color& c) {
    // One test covers the usual case: all three finite and far from overflow.
    if (std::fabs(c.r) + std::fabs(c.g) + std::fabs(c.b) <= kChannelLimit) {
        return c;
    }
    return Color(FiniteChannel(c.r), FiniteChannel(c.g), FiniteChannel(c.b));
}

// Limits a channel to [0, 1] as AColor::ClampMinMax does: for the finite channels that the
// HSV step returns the two agree bit for bit (-0 stays -0). Done here, the result stays in
// registers; the host's clamp writes it to memory channel by channel and the return then
// reads it back whole, which the processor cannot forward from the narrower stores.
inline float ClampUnit(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

inline float GammaStep(float x) {
    return x == 0.0f ? 0.0f : 1.0f;
}

inline Color Gamma(const Color& c, float power) {
    if (power > 0.0f) {
        const float channels[3] = {c.r, c.g, c.b};
        float powers[3];
        PowFloat3(channels, power, powers);
        return Color(powers[0], powers[1], powers[2]);
    }
    return Color(GammaStep(c.r), GammaStep(c.g), GammaStep(c.b));
}

}  // namespace

std::int32_t SampleKey(ShadeContext& sc, const ShadeSettings& settings, int forceMaterialIdKey) {
    if (settings.keyMode == 0 || forceMaterialIdKey != 0) {
        return sc.mtlNum;
    }
    // Key modes beyond object key by tile, whatever their number.
    const SampleKeySource source =
        settings.keyMode == 1 ? SampleKeySource::Object : SampleKeySource::Tile;
    return ReadSampleKey(sc, source, 0);
}

float SkewedRandom(float distribution, float uniform) {
    const float d = distribution;
    if (static_cast<double>(d) < 0.00001) {
        return -1.0f;
    }
    if (static_cast<double>(d) > 0.99999) {
        return 1.0f;
    }
    const float m = 1.0f - d;
    const float f = m > uniform ? (d / m) * uniform : ((uniform - 1.0f) * m) / d + 1.0f;
    return f + f - 1.0f;
}

SampleDraws DrawSample(std::uint32_t generatorSeed) {
    SampleRandom random(generatorSeed);
    SampleDraws draws{};
    draws.pick = random.Next();
    draws.gamma = SampleRandom::Uniform(random.Next());
    draws.hue = SampleRandom::Uniform(random.Next());
    draws.sat = SampleRandom::Uniform(random.Next());
    return draws;
}

float GammaExponent(const ShadeSettings& s, float u) {
    return SkewedRandom(s.gammaDistribution, u) * s.rndGamma + s.allGamma;
}

float HueShift(const ShadeSettings& s, float u) {
    return (SkewedRandom(s.hueDistribution, u) * s.rndHue + s.allHue) / 360.0f;
}

float SaturationFactor(const ShadeSettings& s, float u) {
    return (SkewedRandom(s.satDistribution, u) * s.rndSat + s.allSat) / 100.0f;
}

Color ApplyGamma(Color c, float power) {
    return Gamma(c, power);
}

float WrapHue(float h) {
    if (h > 1.0f) {
        return h - std::trunc(h);
    }
    if (h < 0.0f) {
        return h - std::floor(h);
    }
    return h;
}

float ClampSaturation(float s) {
    if (s > 1.0f) {
        return 1.0f;
    }
    if (s < 0.0f) {
        return 0.0f;
    }
    return s;
}

AColor VaryColor(Color base, const ShadeSettings& s, const SampleDraws& draws) {
    Color hsv = RGBtoHSV(FiniteColor(Gamma(base, GammaExponent(s, draws.gamma))));

    // A non-finite shift (only from non-finite settings) leaves the hue as it was.
    const float hue = WrapHue(hsv.r + HueShift(s, draws.hue));
    if (hue >= 0.0f && hue <= 1.0f) {
        hsv.r = hue;
    }
    const float sat = ClampSaturation(SaturationFactor(s, draws.sat) * hsv.g);
    hsv.g = sat == sat ? sat : 0.0f;

    const Color rgb = HSVtoRGB(hsv);
    return AColor(ClampUnit(rgb.r), ClampUnit(rgb.g), ClampUnit(rgb.b), 1.0f);
}
