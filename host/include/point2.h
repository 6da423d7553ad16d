// Two single-precision floats: a screen position in pixels or a coordinate pair.
#pragma once

#include "maxheap.h"

// Holds a pair of floats with indexed access, addition, subtraction, scaling by a float and exact
// equality. Indexing returns x for 0 and y for any other index. The double constructor narrows
// both values to float.
class Point2 : public MaxHeapOperators {
public:
    float x, y;

    Point2() = default;
    Point2(float X, float Y) : x(X), y(Y) {}
    Point2(double X, double Y) : x(static_cast<float>(X)), y(static_cast<float>(Y)) {}

    float& operator[](int i) { return i == 0 ? x : y; }
    const float& operator[](int i) const { return i == 0 ? x : y; }

    Point2 operator+(const Point2& p) const { return Point2(x + p.x, y + p.y); }
    Point2 operator-(const Point2& p) const { return Point2(x - p.x, y - p.y); }
    Point2 operator*(float f) const { return Point2(x * f, y * f); }
    int operator==(const Point2& p) const { return x == p.x && y == p.y; }
    int operator!=(const Point2& p) const { return !(*this == p); }
};
