// Two integers: a pixel's column and row.
#pragma once

#include "maxheap.h"

class IPoint2 : public MaxHeapOperators {
public:
    int x, y;

    IPoint2() = default;
    IPoint2(int X, int Y) : x(X), y(Y) {}

    int& operator[](int i) { return i == 0 ? x : y; }
    const int& operator[](int i) const { return i == 0 ? x : y; }
    int operator==(const IPoint2& p) const { return x == p.x && y == p.y; }
    int operator!=(const IPoint2& p) const { return !(*this == p); }
};
