// The hex blend, after Mikkelsen, "Practical Real-Time Hex-Tiling", Journal of Computer Graphics
// Techniques 11(2), 2022, for the weights, and Heitz and Neyret, "High-Performance By-Example
// Noise using a Histogram-Preserving Blending Operator", Proceedings of the ACM on Computer
// Graphics and Interactive Techniques 1(2), 2018, for the blend itself.
//
// Averaging copies of a texture lowers its contrast (the average of unrelated texels is greyer
// than any of them). Raising the barycentric weights to a power keeps one copy alone over most
// of each cell and confines mixing to narrow transitions; weighting each copy by its luminance
// lets the brighter copy win a transition instead of both fading, which hides the seams. Within
// the transitions the blend keeps the texture's variance: the copies' deviations from the
// texture's mean are summed with the weights and divided by the root of the weights' squares.
#pragma once

#include <array>

#include "acolor.h"

// How sharply a blend width in (0, 1] separates the copies: the power the barycentric weights
// are raised to. A width of 1 blends linearly across whole cells; narrower widths give shorter
// transitions.
float HexBlendExponent(float blendWidth);

// The barycentric weights raised to the power and normalised: the copies' shares before their
// colours are known. A copy whose share is negligible need not be sampled.
std::array<double, 3> HexShares(const std::array<double, 3>& barycentric, float exponent);

// A share below this changes no 8-bit colour: the copy is left out and the rest renormalised.
constexpr double kNegligibleShare = 1.0 / 4096.0;

// The final weights of the sampled copies: each share times lerp(1, luminance, 0.6), the sum
// made 1. Copies with share 0 keep weight 0.
std::array<double, 3> HexBlendWeights(const std::array<double, 3>& shares,
                                      const std::array<AColor, 3>& colors);

// The variance-preserving blend of the copies around the texture's mean colour: mean +
// sum(w (c - mean)) / sqrt(sum(w^2)) for red, green and blue, each kept within 0 and the larger
// of 1 and the brightest copy; alpha is the plain weighted sum. A single copy comes back as it is.
AColor BlendPreservingContrast(const std::array<AColor, 3>& colors,
                               const std::array<double, 3>& weights, const AColor& mean);
