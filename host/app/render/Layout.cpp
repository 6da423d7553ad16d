#include "host/app/render/Layout.h"

#include <algorithm>
#include <cmath>

bool ParseLayoutKind(const std::string& name, LayoutKind& kind) {
    if (name == "planks") {
        kind = LayoutKind::Planks;
    } else if (name == "grid") {
        kind = LayoutKind::Grid;
    } else if (name == "stripes") {
        kind = LayoutKind::Stripes;
    } else if (name == "plane") {
        kind = LayoutKind::Plane;
    } else {
        return false;
    }
    return true;
}

Layout::Layout(LayoutKind layoutKind, int imageWidth, int imageHeight)
    : kind(layoutKind), width(imageWidth), height(imageHeight) {
    const int shorter = std::max(1, std::min(width, height));
    const int across = kind == LayoutKind::Planks  ? kPlankRows
                       : kind == LayoutKind::Plane ? kPlaneRepeats
                                                   : kGridCells;
    unit = static_cast<double>(shorter) / across;
}

int Layout::NodeCount() const {
    const int rows = static_cast<int>(std::ceil(height / unit));
    switch (kind) {
        case LayoutKind::Planks:
            return rows + 1;  // a draft's sample may fall just below the last row
        case LayoutKind::Grid:
            return static_cast<int>(std::ceil(width / unit)) * rows;
        case LayoutKind::Plane:
            return 1;
        case LayoutKind::Stripes:
            break;
    }
    return 0;
}

// Each element keeps kGrout of its own extent on either side: planks along a row as much as
// across it, since u runs over a board's length (kPlankLength rows).
double Layout::GroutWidth() const {
    if (kind == LayoutKind::Plane) {
        return 0.0;  // one face, no gaps
    }
    const double extent =
        kind == LayoutKind::Stripes ? static_cast<double>(width) / kStripes : unit;
    return 2.0 * kGrout * extent;
}

PixelKeys Layout::At(double x, double y) const {
    switch (kind) {
        case LayoutKind::Planks:
            return Planks(x, y);
        case LayoutKind::Grid:
            return Grid(x, y);
        case LayoutKind::Plane:
            return Plane(x, y);
        case LayoutKind::Stripes:
            break;
    }
    return Stripes(x, y);
}

namespace {

bool InGap(double u, double v, double gapU, double gapV) {
    return u < gapU || u > 1.0 - gapU || v < gapV || v > 1.0 - gapV;
}

}  // namespace

// Running bond: each row is offset by a third of a board against the one above. Tiles are
// numbered from 1, row by row, left to right; a row holds planksPerRow numbers so that every
// plank keeps its number whatever the image size. Each row of boards is one object (node 1 at
// the top), and the boards take material IDs 1 to kPlankMaterials in turn: each way of keying
// the map shows its own pattern.
PixelKeys Layout::Planks(double x, double y) const {
    const double fx = x / unit;
    const double fy = y / unit;
    const double row = std::floor(fy);
    const int rowIndex = static_cast<int>(row);
    const double offset = static_cast<double>(rowIndex % 3) * kPlankLength / 3.0;
    const double along = (fx + offset) / kPlankLength;
    const double col = std::floor(along);
    const int planksPerRow = static_cast<int>(std::ceil(width / unit / kPlankLength)) + 1;
    const int tile = rowIndex * planksPerRow + static_cast<int>(col) + 1;

    PixelKeys keys;
    const double u = along - col;
    const double v = 1.0 - (fy - row);
    keys.grout = InGap(u, v, kGrout / kPlankLength, kGrout);
    keys.mtlNum = 1 + (tile - 1) % kPlankMaterials;
    keys.node = static_cast<unsigned long>(rowIndex + 1);
    keys.uvw = Point3(static_cast<float>(u), static_cast<float>(v), 0.0f);
    keys.uvw99 = Point3(static_cast<float>(u), static_cast<float>(v), static_cast<float>(tile));
    keys.duvw = Point3(static_cast<float>(1.0 / (unit * kPlankLength)),
                       static_cast<float>(1.0 / unit), 0.0f);
    return keys;
}

// Objects in rows, numbered from 1 left to right, top to bottom; UVs across each object. The
// cells are tiles with the same numbers, and take material IDs 1 to 4 in a two-by-two pattern.
PixelKeys Layout::Grid(double x, double y) const {
    const int cols = static_cast<int>(std::ceil(width / unit));
    const double fx = x / unit;
    const double fy = y / unit;
    const double col = std::floor(fx);
    const double row = std::floor(fy);

    PixelKeys keys;
    const double u = fx - col;
    const double v = 1.0 - (fy - row);
    keys.grout = InGap(u, v, kGrout, kGrout);
    const int cell = static_cast<int>(row) * cols + static_cast<int>(col) + 1;
    keys.node = static_cast<unsigned long>(cell);
    keys.mtlNum = 1 + (static_cast<int>(row) % 2) * 2 + static_cast<int>(col) % 2;
    keys.uvw = Point3(static_cast<float>(u), static_cast<float>(v), 0.0f);
    keys.uvw99 = Point3(static_cast<float>(u), static_cast<float>(v), static_cast<float>(cell));
    const float d = static_cast<float>(1.0 / unit);
    keys.duvw = Point3(d, d, 0.0f);
    return keys;
}

// Vertical stripes with material IDs 0, 1, 2, ... from the left; u across a stripe, v over the
// whole height.
PixelKeys Layout::Stripes(double x, double y) const {
    const double stripeWidth = static_cast<double>(width) / kStripes;
    const double fx = x / stripeWidth;
    const double col = std::floor(fx);

    PixelKeys keys;
    const double u = fx - col;
    const double v = 1.0 - y / height;
    keys.grout = u < kGrout || u > 1.0 - kGrout;
    keys.mtlNum = static_cast<int>(col);
    keys.uvw = Point3(static_cast<float>(u), static_cast<float>(v), 0.0f);
    keys.duvw =
        Point3(static_cast<float>(1.0 / stripeWidth), static_cast<float>(1.0 / height), 0.0f);
    return keys;
}

// One large face, as a wall or a floor is: one object, one material, tile 1, and texture
// coordinates that run over kPlaneRepeats repeats across the shorter side, v upwards. A map
// keyed by UV cell varies per repeat here without any tile numbers.
PixelKeys Layout::Plane(double x, double y) const {
    PixelKeys keys;
    keys.mtlNum = 1;
    keys.node = 1;
    const double u = x / unit;
    const double v = (height - y) / unit;
    keys.uvw = Point3(static_cast<float>(u), static_cast<float>(v), 0.0f);
    keys.uvw99 = Point3(static_cast<float>(u), static_cast<float>(v), 1.0f);
    const float d = static_cast<float>(1.0 / unit);
    keys.duvw = Point3(d, d, 0.0f);
    return keys;
}
