#include "uvjitter/Placement.h"

#include <cmath>

#include "core/PowFloat.h"
#include "core/SampleRandom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Taylor series on [-pi/4, pi/4], through x^19 and x^18: the first omitted terms are below
// 1e-19, far under a double's last bit.
double SinSmall(double x) {
    const double x2 = x * x;
    return x *
           (1.0 +
            x2 * (-0.16666666666666666 +
                  x2 * (0.008333333333333333 +
                        x2 * (-0.0001984126984126984 +
                              x2 * (2.7557319223985893e-06 +
                                    x2 * (-2.505210838544172e-08 +
                                          x2 * (1.6059043836821613e-10 +
                                                x2 * (-7.647163731819816e-13 +
                                                      x2 * (2.8114572543455206e-15 +
                                                            x2 * (-8.22063524662433e-18))))))))));
}

double CosSmall(double x) {
    const double x2 = x * x;
    return 1.0 +
           x2 * (-0.5 +
                 x2 * (0.041666666666666664 +
                       x2 * (-0.001388888888888889 +
                             x2 * (2.48015873015873e-05 +
                                   x2 * (-2.755731922398589e-07 +
                                         x2 * (2.08767569878681e-09 +
                                               x2 * (-1.1470745597729725e-11 +
                                                     x2 * (4.779477332387385e-14 +
                                                           x2 * (-1.5619206968586225e-16)))))))));
}

// A draw as a number in [0, 1]. A multiplication, not the division the MultiMap's colour draws
// use: this runs up to eighteen times per sample.
float Uniform(int draw) {
    return static_cast<float>(static_cast<double>(draw) * (1.0 / SampleRandom::kMaxDraw));
}

// The angle of a draw: any angle in [-rotate, rotate], or the quarter turns within it (the
// half turn counted once).
double DrawAngle(const JitterSettings& s, float uniform) {
    const double limit = s.rotate > 0.0f ? (s.rotate < 180.0f ? s.rotate : 180.0f) : 0.0;
    if (s.rotateSteps == RotateSteps::Free) {
        return (2.0 * uniform - 1.0) * limit;
    }
    if (limit < 90.0) {
        return 0.0;
    }
    // -90, 0, 90; or 0, 90, 180, 270 once a half turn is allowed.
    const int choices = limit < 180.0 ? 3 : 4;
    int k = static_cast<int>(uniform * static_cast<float>(choices));
    k = k < choices ? k : choices - 1;
    return choices == 3 ? 90.0 * (k - 1) : 90.0 * k;
}

// Log-uniform in [low, high], in either order.
double DrawScale(const JitterSettings& s, float uniform) {
    // The block keeps scales in 0.01 .. 100; below that a copy would be a single texel.
    const float a = s.scaleMin > 1e-4f ? s.scaleMin : 1e-4f;
    const float b = s.scaleMax > 1e-4f ? s.scaleMax : 1e-4f;
    const float low = a < b ? a : b, high = a < b ? b : a;
    if (!(high > low)) {
        return low;
    }
    return static_cast<double>(low) * static_cast<double>(PowFloat(high / low, uniform));
}

// A chance of 1 always flips (the largest draw is 1), a chance of 0 never does.
bool Flips(float chance, float uniform) {
    return chance >= 1.0f || uniform < chance;
}

}  // namespace

void CosSinDegrees(double degrees, double& cosine, double& sine) {
    if (!std::isfinite(degrees)) {
        cosine = 1.0;
        sine = 0.0;
        return;
    }
    // Quarter turns split off exactly; what remains is within 45 degrees.
    const double quarters = std::nearbyint(degrees / 90.0);
    const double x = (degrees - 90.0 * quarters) * (kPi / 180.0);
    const double c = CosSmall(x), s = SinSmall(x);
    // fmod is exact: the quadrant of any finite angle, in -3 .. 3.
    const int q = static_cast<int>(std::fmod(quarters, 4.0));
    switch ((q + 4) % 4) {
        case 0:
            cosine = c;
            sine = s;
            break;
        case 1:
            cosine = -s;
            sine = c;
            break;
        case 2:
            cosine = -c;
            sine = -s;
            break;
        default:
            cosine = s;
            sine = -c;
            break;
    }
}

Point3 Placement::Apply(const Point3& uvw) const {
    const double du = static_cast<double>(uvw.x) - pivotU;
    const double dv = static_cast<double>(uvw.y) - pivotV;
    const double u = m00 * du + m01 * dv + pivotU + offsetU;
    const double v = m10 * du + m11 * dv + pivotV + offsetV;
    return Point3(static_cast<float>(u), static_cast<float>(v), uvw.z);
}

Point3 Placement::ApplyToFootprint(const Point3& duvw) const {
    const double du = std::fabs(static_cast<double>(duvw.x));
    const double dv = std::fabs(static_cast<double>(duvw.y));
    return Point3(static_cast<float>(std::fabs(m00) * du + std::fabs(m01) * dv),
                  static_cast<float>(std::fabs(m10) * du + std::fabs(m11) * dv), duvw.z);
}

void Placement::ApplyToBasis(const Point3& dPdu, const Point3& dPdv, Point3& dPduPlaced,
                             Point3& dPdvPlaced) const {
    // P(uv') = P(inverse(M) (uv' - pivot - offset) + pivot): the chain rule takes the columns
    // of inverse(M).
    const double det = m00 * m11 - m01 * m10;
    const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    const auto combine = [](const Point3& a, double wa, const Point3& b, double wb) {
        return Point3(static_cast<float>(a.x * wa + b.x * wb),
                      static_cast<float>(a.y * wa + b.y * wb),
                      static_cast<float>(a.z * wa + b.z * wb));
    };
    dPduPlaced = combine(dPdu, i00, dPdv, i10);
    dPdvPlaced = combine(dPdu, i01, dPdv, i11);
}

Placement DrawPlacement(const JitterSettings& s, std::uint32_t generatorSeed, double pivotU,
                        double pivotV) {
    SampleRandom random(generatorSeed);
    const int offsetDrawU = random.Next();
    const int offsetDrawV = random.Next();
    const int angleDraw = random.Next();
    const int scaleDraw = random.Next();
    const int flipDrawU = random.Next();
    const int flipDrawV = random.Next();

    // Only the draws a setting uses become numbers: every sample pays for this.
    Placement p;
    p.pivotU = pivotU;
    p.pivotV = pivotV;
    if (s.offsetU != 0.0f) {
        p.offsetU = static_cast<double>(Uniform(offsetDrawU)) * static_cast<double>(s.offsetU);
    }
    if (s.offsetV != 0.0f) {
        p.offsetV = static_cast<double>(Uniform(offsetDrawV)) * static_cast<double>(s.offsetV);
    }
    double c = 1.0, sn = 0.0;
    if (s.rotate > 0.0f) {
        const double angle = DrawAngle(s, Uniform(angleDraw));
        if (angle != 0.0) {
            CosSinDegrees(angle, c, sn);
        }
    }
    // A copy drawn at scale 2 looks twice as large: its coordinates shrink by half.
    const double scale =
        1.0 / (s.scaleMin != s.scaleMax ? DrawScale(s, Uniform(scaleDraw)) : DrawScale(s, 0.0f));
    const double fu = s.flipU > 0.0f && Flips(s.flipU, Uniform(flipDrawU)) ? -1.0 : 1.0;
    const double fv = s.flipV > 0.0f && Flips(s.flipV, Uniform(flipDrawV)) ? -1.0 : 1.0;
    // M = R * scale * F: the coordinates turn counter-clockwise by angle.
    p.m00 = c * scale * fu;
    p.m01 = -sn * scale * fv;
    p.m10 = sn * scale * fu;
    p.m11 = c * scale * fv;
    return p;
}
