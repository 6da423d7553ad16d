#include "uvjitter/Placement.h"

#include <cmath>

#include "core/PowFloat.h"
#include "core/SampleRandom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Taylor series on [-pi/4, pi/4], through x^11 and x^12: the first omitted terms are below
// 1e-11, far under what a float coordinate resolves. Evaluated in pairs of powers (Estrin's
// scheme), so the multiplications overlap instead of waiting on each other.
double SinSmall(double x) {
    const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    const double a = 1.0 + -0.16666666666666666 * x2,
                 b = 0.008333333333333333 + -0.0001984126984126984 * x2,
                 c = 2.7557319223985893e-06 + -2.505210838544172e-08 * x2;
    return x * ((a + b * x4) + c * x8);
}

double CosSmall(double x) {
    const double x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    const double a = 1.0 + -0.5 * x2, b = 0.041666666666666664 + -0.001388888888888889 * x2,
                 c = 2.48015873015873e-05 + -2.755731922398589e-07 * x2;
    return (a + b * x4) + (c + 2.08767569878681e-09 * x4) * x8;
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
    // Beyond a million turns (or NaN) an angle has no meaningful direction left.
    if (!(std::fabs(degrees) < 4e8)) {
        cosine = 1.0;
        sine = 0.0;
        return;
    }
    // Quarter turns split off exactly; what remains is within 45 degrees. Integer rounding
    // rather than the library's nearbyint and fmod, which are calls and several times slower.
    const double scaled = degrees * (1.0 / 90.0);
    const auto quarters = static_cast<std::int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
    const double x = (degrees - 90.0 * static_cast<double>(quarters)) * (kPi / 180.0);
    const double c = CosSmall(x), s = SinSmall(x);
    switch (static_cast<int>(((quarters % 4) + 4) % 4)) {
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
    // Each placed coordinate changes across the footprint by the length of its row of M applied
    // to the footprint's extents: a turned footprint keeps its size (a bounding box would grow
    // by up to the square root of 2 and blur every turned copy), a quarter turn trades u and v.
    const double du = static_cast<double>(duvw.x), dv = static_cast<double>(duvw.y);
    if (m01 == 0.0 && m10 == 0.0) {  // no turn: the same lengths without two square roots
        return Point3(static_cast<float>(std::fabs(m00 * du)),
                      static_cast<float>(std::fabs(m11 * dv)), duvw.z);
    }
    const double a = m00 * du, b = m01 * dv, c = m10 * du, d = m11 * dv;
    return Point3(static_cast<float>(std::sqrt(a * a + b * b)),
                  static_cast<float>(std::sqrt(c * c + d * d)), duvw.z);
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
    const int offsetDrawU = SampleRandom::DrawAt<1>(generatorSeed);
    const int offsetDrawV = SampleRandom::DrawAt<2>(generatorSeed);
    const int angleDraw = SampleRandom::DrawAt<3>(generatorSeed);
    const int scaleDraw = SampleRandom::DrawAt<4>(generatorSeed);
    const int flipDrawU = SampleRandom::DrawAt<5>(generatorSeed);
    const int flipDrawV = SampleRandom::DrawAt<6>(generatorSeed);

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
    const double drawn =
        s.scaleMin != s.scaleMax ? DrawScale(s, Uniform(scaleDraw)) : DrawScale(s, 0.0f);
    const double scale = drawn == 1.0 ? 1.0 : 1.0 / drawn;
    const double fu = s.flipU > 0.0f && Flips(s.flipU, Uniform(flipDrawU)) ? -1.0 : 1.0;
    const double fv = s.flipV > 0.0f && Flips(s.flipV, Uniform(flipDrawV)) ? -1.0 : 1.0;
    // M = R * scale * F: the coordinates turn counter-clockwise by angle.
    p.m00 = c * scale * fu;
    p.m01 = -sn * scale * fv;
    p.m10 = sn * scale * fu;
    p.m11 = c * scale * fv;
    return p;
}
