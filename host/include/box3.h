// An axis-aligned box given by its two corners. A new box is empty (its minimum corner above
// its maximum) until a point is added.
#pragma once

#include <algorithm>

#include "maxheap.h"
#include "point3.h"

class Box3 : public MaxHeapOperators {
public:
    Point3 pmin, pmax;

    Box3() { Init(); }
    Box3(const Point3& p, const Point3& q) : pmin(p), pmax(q) {}

    void Init() {
        pmin = Point3(1e30f, 1e30f, 1e30f);
        pmax = Point3(-1e30f, -1e30f, -1e30f);
    }
    int IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }

    // Grows the box to hold p.
    Box3& operator+=(const Point3& p) {
        for (int i = 0; i < 3; ++i) {
            pmin[i] = std::min(pmin[i], p[i]);
            pmax[i] = std::max(pmax[i], p[i]);
        }
        return *this;
    }
    int Contains(const Point3& p) const {
        return p.x >= pmin.x && p.x <= pmax.x && p.y >= pmin.y && p.y <= pmax.y && p.z >= pmin.z &&
               p.z <= pmax.z;
    }
};
