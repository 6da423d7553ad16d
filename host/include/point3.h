// Three single-precision floats: a position, a texture coordinate or a normal perturbation.
#pragma once

#include <cmath>

#include "maxheap.h"

// Provides a three-float vector with indexed access, component-wise arithmetic, in-place updates
// and exact equality, plus free functions for left scaling, dot and cross products, length and
// normalizing. The free functions build on one another: Length is the square root of DotProd of a
// vector with itself, and Normalize divides by Length.
class Point3 : public MaxHeapOperators {
public:
    float x, y, z;

    Point3() = default;
    Point3(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
    Point3(double X, double Y, double Z)
        : x(static_cast<float>(X)), y(static_cast<float>(Y)), z(static_cast<float>(Z)) {}

    // Index 0 gives x, 1 gives y, and any other value, negative ones included, gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const float& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
    Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
    Point3 operator*(float f) const { return Point3(x * f, y * f, z * f); }
    Point3 operator/(float f) const { return Point3(x / f, y / f, z / f); }
    Point3 operator-() const { return Point3(-x, -y, -z); }
    Point3& operator+=(const Point3& p) {
        x += p.x, y += p.y, z += p.z;
        return *this;
    }
    Point3& operator-=(const Point3& p) {
        x -= p.x, y -= p.y, z -= p.z;
        return *this;
    }
    Point3& operator*=(float f) {
        x *= f, y *= f, z *= f;
        return *this;
    }
    int operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
    int operator!=(const Point3& p) const { return !(*this == p); }

    static const Point3 Origin;
};

inline Point3 operator*(float f, const Point3& p) {
    return p * f;
}
inline float DotProd(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Point3 CrossProd(const Point3& a, const Point3& b) {
    // CrossProd((1,0,0), (0,1,0)) gives (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1); swapping the
    // arguments negates the result.
    return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float Length(const Point3& p) {
    return std::sqrt(DotProd(p, p));
}
// The unit vector along p; the zero vector stays zero.
inline Point3 Normalize(const Point3& p) {
    const float l = Length(p);
    // Dividing only when l is positive avoids dividing by zero; a vector whose squared length
    // underflows to 0 also comes back unchanged.
    return l > 0.0f ? p / l : p;
}
