// Where one key's copy of the texture lands: an affine map of the texture coordinates drawn
// from the key's generator. The copy turns, scales and mirrors about a pivot (the centre of
// the key's cell) and then moves by an offset:
//
//     uv' = M (uv - pivot) + pivot + offset,   M = R(angle) * F(flipU, flipV) / scale
//
// (a copy at scale 2 looks twice as large)
//
// and everything that measures the coordinates follows: the footprint (DUVW) turns and scales
// with the coordinates, the bump basis dP/du' = dP/duv * inverse(M).
//
// All arithmetic is in double without library calls whose last bit differs between platforms,
// so every build places every key alike.
#pragma once

#include <cstdint>

#include "point3.h"
#include "uvjitter/JitterSettings.h"

struct Placement {
    // M, row by row.
    double m00 = 1.0, m01 = 0.0, m10 = 0.0, m11 = 1.0;
    double pivotU = 0.0, pivotV = 0.0;
    double offsetU = 0.0, offsetV = 0.0;

    // The placed coordinates; w passes through.
    Point3 Apply(const Point3& uvw) const;
    // The footprint of the placed coordinates: per placed coordinate, the length of its row of
    // M applied to the footprint's extents.
    Point3 ApplyToFootprint(const Point3& duvw) const;
    // dP/du' and dP/dv' from dP/du and dP/dv (dP/dw is unchanged).
    void ApplyToBasis(const Point3& dPdu, const Point3& dPdv, Point3& dPduPlaced,
                      Point3& dPdvPlaced) const;
};

// The draws of one key, always the same six in the same order (offset u, offset v, angle,
// scale, flip u, flip v), so changing one setting never changes what another draws.
Placement DrawPlacement(const JitterSettings& settings, std::uint32_t generatorSeed, double pivotU,
                        double pivotV);

// cos and sin of an angle in degrees, with the same bits on every platform. Multiples of 90
// degrees give exactly 0 and +-1.
void CosSinDegrees(double degrees, double& cosine, double& sine);
