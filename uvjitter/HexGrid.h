// The hex blend's grid: the texture coordinates are covered by a triangular lattice of unit
// spacing, whose points are the centres of hexagonal cells of area 0.87 repeats. A sample lies
// in one triangle of the lattice; its three corners are the cells it blends, with the
// barycentric weights of the sample in that triangle. Each weight falls to 0 at the edge
// opposite its corner, so the weights are continuous across every triangle edge.
#pragma once

#include <array>
#include <cstdint>

struct HexCorner {
    std::int32_t i = 0, j = 0;  // lattice indices of the cell's centre
    double u = 0.0, v = 0.0;    // the centre in texture coordinates
    double weight = 0.0;        // barycentric weight of the sample, in [0, 1]
};

// The three cells around (u, v). A coordinate that is not finite lies at the origin's cell.
std::array<HexCorner, 3> HexCornersAt(double u, double v);
