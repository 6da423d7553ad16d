#include "host/app/seeds/KeyLayout.h"

#include <algorithm>

namespace {

// Elements numbered row by row, keys row * cols + col + 1, each row listed left to right.
KeyLayout NumberedRows(int cols, int rows) {
    KeyLayout layout;
    const std::size_t count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    layout.keys.reserve(count);
    layout.rows.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::int32_t index = r * cols + c;
            layout.keys.push_back(index + 1);
            layout.rows[static_cast<std::size_t>(r)].push_back(index);
        }
    }
    return layout;
}

}  // namespace

// Row r is shifted (r % 3) thirds of a board to the left, as the preview's planks are: in
// thirds of a board, board c of row r spans [3c - r % 3, 3c + 3 - r % 3]. Two boards of
// neighbouring rows touch where those spans overlap by more than a point.
KeyLayout PlanksKeyLayout(int cols, int rows) {
    KeyLayout layout = NumberedRows(cols, rows);
    for (int r = 0; r < rows; ++r) {
        const int shift = r % 3;
        const int below = (r + 1) % 3;
        for (int c = 0; c < cols; ++c) {
            const std::int32_t index = r * cols + c;
            if (c + 1 < cols) {
                layout.neighbours.emplace_back(index, index + 1);
            }
            if (r + 1 == rows) {
                continue;
            }
            const int start = 3 * c - shift;
            for (int d = std::max(0, c - 1); d <= std::min(cols - 1, c + 2); ++d) {
                const int other = 3 * d - below;
                if (std::max(start, other) < std::min(start, other) + 3) {
                    layout.neighbours.emplace_back(index, (r + 1) * cols + d);
                }
            }
        }
    }
    return layout;
}

KeyLayout GridKeyLayout(int cols, int rows) {
    KeyLayout layout = NumberedRows(cols, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::int32_t index = r * cols + c;
            if (c + 1 < cols) {
                layout.neighbours.emplace_back(index, index + 1);
            }
            if (r + 1 < rows) {
                layout.neighbours.emplace_back(index, index + cols);
            }
        }
    }
    return layout;
}
