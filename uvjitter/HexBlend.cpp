#include "uvjitter/HexBlend.h"

#include <algorithm>
#include <cmath>

#include "core/PowFloat.h"

namespace {

// The luminance's pull on a copy's weight; Mikkelsen's recommended fall-off contrast.
constexpr double kLuminancePull = 0.6;

// Rec. 601 luminance, clamped to [0, 1] so a texture's over-bright or negative texels cannot
// turn a weight negative or let one copy swamp the others.
double Luminance(const AColor& c) {
    const double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return y > 1.0 ? 1.0 : (y > 0.0 ? y : 0.0);
}

// w to the power p: by multiplications when p is a whole number (widths such as 0.25 or 0.1),
// which is exact enough and several times faster than a general power.
double PowerOfWeight(double w, float p) {
    const int whole = static_cast<int>(p);
    if (static_cast<float>(whole) == p) {
        double result = 1.0, square = w;
        for (int n = whole; n > 0; n >>= 1) {
            if ((n & 1) != 0) {
                result *= square;
            }
            square *= square;
        }
        return result;
    }
    return static_cast<double>(PowFloat(static_cast<float>(w), p));
}

}  // namespace

float HexBlendExponent(float blendWidth) {
    const float width =
        blendWidth > 1.0f / 64.0f ? (blendWidth < 1.0f ? blendWidth : 1.0f) : 1.0f / 64.0f;
    return 1.0f / width;
}

std::array<double, 3> HexShares(const std::array<double, 3>& barycentric, float exponent) {
    std::array<double, 3> shares{};
    double sum = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        const double w = barycentric[k];
        const double s = w > 0.0 ? PowerOfWeight(w, exponent) : 0.0;
        shares[k] = s;
        sum += s;
    }
    if (!(sum > 0.0)) {
        // Only on a corner, where float underflow leaves nothing: the nearest corner alone.
        int best = 0;
        for (int k = 1; k < 3; ++k) {
            if (barycentric[static_cast<std::size_t>(k)] >
                barycentric[static_cast<std::size_t>(best)]) {
                best = k;
            }
        }
        shares = {0.0, 0.0, 0.0};
        shares[static_cast<std::size_t>(best)] = 1.0;
        return shares;
    }
    double kept = 0.0;
    for (double& s : shares) {
        s /= sum;
        if (s < kNegligibleShare) {
            s = 0.0;
        }
        kept += s;
    }
    for (double& s : shares) {
        s /= kept;
    }
    return shares;
}

std::array<double, 3> HexBlendWeights(const std::array<double, 3>& shares,
                                      const std::array<AColor, 3>& colors) {
    std::array<double, 3> weights{};
    double sum = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (shares[k] > 0.0) {
            weights[k] =
                shares[k] * ((1.0 - kLuminancePull) + kLuminancePull * Luminance(colors[k]));
            sum += weights[k];
        }
    }
    for (double& w : weights) {
        w /= sum;
    }
    return weights;
}

AColor BlendPreservingContrast(const std::array<AColor, 3>& colors,
                               const std::array<double, 3>& weights, const AColor& mean) {
    double squares = 0.0;
    int used = 0;
    std::size_t only = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (weights[k] > 0.0) {
            squares += weights[k] * weights[k];
            ++used;
            only = k;
        }
    }
    if (used == 1) {
        return colors[only];
    }
    const double gain = 1.0 / std::sqrt(squares);
    const auto channel = [&](float AColor::*member) {
        double deviation = 0.0, top = 1.0;
        for (std::size_t k = 0; k < 3; ++k) {
            if (weights[k] > 0.0) {
                deviation += weights[k] * (colors[k].*member - mean.*member);
                top = std::max(top, static_cast<double>(colors[k].*member));
            }
        }
        const double value = mean.*member + deviation * gain;
        return static_cast<float>(value < 0.0 ? 0.0 : (value > top ? top : value));
    };
    double alpha = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        alpha += weights[k] > 0.0 ? weights[k] * colors[k].a : 0.0;
    }
    return AColor(channel(&AColor::r), channel(&AColor::g), channel(&AColor::b),
                  static_cast<float>(alpha));
}
