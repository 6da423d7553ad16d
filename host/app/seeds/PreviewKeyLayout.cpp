// PreviewKeyLayout: the elements a preview shows, found by walking its pixels.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "host/app/seeds/KeyLayout.h"

namespace {

constexpr std::int32_t kGrout = -1;

// What tells the elements of a layout apart: the tile or cell number of planks and grids, the
// material ID of stripes (they carry no tile number).
std::int32_t ElementId(LayoutKind kind, const PixelKeys& keys) {
    return kind == LayoutKind::Stripes ? keys.mtlNum
                                       : static_cast<std::int32_t>(std::lround(keys.uvw99.z));
}

std::int32_t KeyOf(KeyMode mode, const PixelKeys& keys) {
    switch (mode) {
        case KeyMode::MaterialId:
            return keys.mtlNum;
        case KeyMode::Object:
            return static_cast<std::int32_t>(keys.node);
        case KeyMode::Tile:
            break;
    }
    return static_cast<std::int32_t>(std::lround(keys.uvw99.z));
}

// Adds the pair of elements on either side of each gap along a line of pixels: two elements
// next to each other, or with a run of grout between them no wider than the gap between two
// elements (a longer run is a joint between other elements that the line runs along).
void AddTouching(const std::vector<std::int32_t>& pixels, std::size_t first, std::size_t step,
                 std::size_t count, std::size_t widestGap,
                 std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
    std::int32_t last = kGrout;
    std::size_t gap = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t element = pixels[first + i * step];
        if (element == kGrout) {
            ++gap;
            continue;
        }
        if (last != kGrout && element != last && gap <= widestGap) {
            pairs.emplace_back(std::min(last, element), std::max(last, element));
        }
        last = element;
        gap = 0;
    }
}

}  // namespace

// Elements are numbered in the order the pixels meet them, top to bottom and left to right. The
// elements of one row of the layout all begin at the same pixel row (a row of boards, of cells,
// or the one row of stripes), so the top pixel row of each element says which row it is in.
KeyLayout PreviewKeyLayout(LayoutKind kind, int width, int height, KeyMode mode) {
    const Layout preview(kind, width, height);
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const auto h = static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::int32_t> pixels(w * h, kGrout);  // element index per pixel
    std::unordered_map<std::int32_t, std::int32_t> indexOf;
    struct Place {
        std::size_t top;
        std::size_t left;
    };
    std::vector<Place> places;
    KeyLayout layout;
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const PixelKeys keys =
                preview.At(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5);
            if (keys.grout) {
                continue;
            }
            const auto [it, added] = indexOf.try_emplace(
                ElementId(kind, keys), static_cast<std::int32_t>(layout.keys.size()));
            if (added) {
                layout.keys.push_back(KeyOf(mode, keys));
                places.push_back({y, x});
            }
            Place& place = places[static_cast<std::size_t>(it->second)];
            place.left = std::min(place.left, x);
            pixels[y * w + x] = it->second;
        }
    }
    // A pixel more for the sampling: a gap may cover one more pixel centre than its width.
    const auto widestGap = static_cast<std::size_t>(std::ceil(preview.GroutWidth())) + 1;
    for (std::size_t y = 0; y < h; ++y) {
        AddTouching(pixels, y * w, 1, w, widestGap, layout.neighbours);
    }
    for (std::size_t x = 0; x < w; ++x) {
        AddTouching(pixels, x, w, h, widestGap, layout.neighbours);
    }
    std::sort(layout.neighbours.begin(), layout.neighbours.end());
    layout.neighbours.erase(std::unique(layout.neighbours.begin(), layout.neighbours.end()),
                            layout.neighbours.end());

    std::map<std::size_t, std::vector<std::int32_t>> rowsByTop;
    for (std::size_t i = 0; i < places.size(); ++i) {
        rowsByTop[places[i].top].push_back(static_cast<std::int32_t>(i));
    }
    for (auto& [top, row] : rowsByTop) {
        std::sort(row.begin(), row.end(), [&places](std::int32_t a, std::int32_t b) {
            return places[static_cast<std::size_t>(a)].left <
                   places[static_cast<std::size_t>(b)].left;
        });
        layout.rows.push_back(std::move(row));
    }
    return layout;
}
