#include "uvjitter/HexGrid.h"

#include <cmath>

#include "core/SampleKey.h"

namespace {

constexpr double kSqrt3 = 1.7320508075688772;

HexCorner Corner(std::int32_t i, std::int32_t j, double weight) {
    HexCorner c;
    c.i = i;
    c.j = j;
    // The lattice's basis: (1, 0) and (1/2, sqrt(3)/2).
    c.u = static_cast<double>(i) + 0.5 * static_cast<double>(j);
    c.v = 0.5 * kSqrt3 * static_cast<double>(j);
    c.weight = weight;
    return c;
}

// The next lattice index; at the end of the 32-bit range it wraps instead of overflowing.
std::int32_t Next(std::int32_t i) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(i) + 1u);
}

}  // namespace

std::array<HexCorner, 3> HexCornersAt(double u, double v) {
    if (!std::isfinite(u) || !std::isfinite(v)) {
        return {Corner(0, 0, 1.0), Corner(1, 0, 0.0), Corner(0, 1, 0.0)};
    }
    // Coordinates along the lattice's basis.
    const double y = v * (2.0 / kSqrt3);
    const double x = u - 0.5 * y;
    const std::int32_t i = CellIndex(x), j = CellIndex(y);
    const double fx = x - std::floor(x), fy = y - std::floor(y);
    if (fx + fy < 1.0) {
        return {Corner(i, j, 1.0 - fx - fy), Corner(Next(i), j, fx), Corner(i, Next(j), fy)};
    }
    return {Corner(Next(i), Next(j), fx + fy - 1.0), Corner(i, Next(j), 1.0 - fx),
            Corner(Next(i), j, 1.0 - fy)};
}
