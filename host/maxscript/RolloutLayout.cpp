// The automatic layout of a rollout's controls: top to bottom, `across:` columns, `align:`,
// `offset:` and `pos:`. The margins are the host's documented ones (its rollout header names
// them): 2 pixels at the top, 4 at the sides, 13 from the edge for a left or right aligned
// control, 5 before each row, and group boxes 6 pixels (4 at the sides) around their
// controls. Default widths come from the caption at the host's default font, about 6 pixels a
// character.
#include <algorithm>

#include "host/maxscript/Rollouts.h"

namespace mxs::detail {

namespace {

constexpr int kTopMargin = 2;
constexpr int kSideMargin = 4;
constexpr int kLeftAlign = 13;
constexpr int kRightAlign = 13;
constexpr int kGroupBoxYMargin = 6;
constexpr int kGroupBoxXMargin = 4;
constexpr int kSpacingBefore = 5;
constexpr int kCharWidth = 6;
constexpr int kCheckBoxWidth = 24;
constexpr int kRadioDotWidth = 23;
constexpr int kLineHeight = 13;    // one line of the default font
constexpr int kCaptionAbove = 16;  // a list's caption above it

bool is_list(const std::wstring& type) {
    return type == L"listbox" || type == L"multilistbox" || type == L"combobox";
}

// A list's caption goes above it; its `height:` counts lines. A drop-down list shows one line
// (its `height:` is how many its drop-down shows).
int control_height(const LayoutItem& item) {
    const std::wstring type = item.type->name;
    const int caption =
        (is_list(type) || type == L"dropdownlist") && !item.caption.empty() ? kCaptionAbove : 0;
    if (is_list(type) && item.lines >= 0) {
        return caption + item.lines * kLineHeight + 4;
    }
    return caption + (item.height >= 0 ? item.height : item.type->height);
}

int text_width(const std::wstring& text) {
    return static_cast<int>(text.size()) * kCharWidth;
}

// The width a control takes when the script gives none, in a column `room` pixels wide.
int default_width(const LayoutItem& item, int room) {
    const std::wstring name = item.type->name;
    if (item.type->width > 0) {
        return item.type->width;
    }
    if (name == L"button" || name == L"checkbutton" || name == L"mapbutton" ||
        name == L"materialbutton" || name == L"pickbutton") {
        return text_width(item.caption) + 12;
    }
    if (name == L"checkbox") {
        return text_width(item.caption) + kCheckBoxWidth;
    }
    if (name == L"radiobuttons") {
        int w = 0;
        for (const std::wstring& label : item.labels) {
            w += text_width(label) + kRadioDotWidth;
        }
        return w;
    }
    if (name == L"label" || name == L"hyperlink") {
        return text_width(item.caption);
    }
    if (name == L"spinner") {
        return text_width(item.caption) + 4 + 50;
    }
    if (name == L"colorpicker") {
        return text_width(item.caption) + 4 + 40;
    }
    if (name == L"timer") {
        return 0;
    }
    return std::max(0, room - kLeftAlign - kRightAlign + 2 * kSideMargin);
}

}  // namespace

int layout_rollout(std::vector<LayoutItem>& items, int width) {
    int cursor = kTopMargin;   // the bottom of what is placed so far
    int inset = 0;             // the sides of the group the items are in
    std::size_t group_at = 0;  // the group's start item
    std::size_t i = 0;
    while (i < items.size()) {
        LayoutItem& item = items[i];
        if (item.type == nullptr) {
            if (item.group_start) {
                cursor += kSpacingBefore;
                item.box = {kSideMargin, cursor, width - 2 * kSideMargin, 0};
                group_at = i;
                cursor += 2 * kGroupBoxYMargin;
                inset = kGroupBoxXMargin;
            } else {
                cursor += kGroupBoxYMargin;
                items[group_at].box.height = cursor - items[group_at].box.y;
                inset = 0;
            }
            ++i;
            continue;
        }
        // A row: this item and the across - 1 after it that take part in the flow.
        const int across = std::max(1, item.across);
        const int left = kSideMargin + inset;
        const int room = (width - 2 * (kSideMargin + inset)) / across;
        const int top = cursor + kSpacingBefore;
        int row_height = 0;
        for (int column = 0; column < across && i < items.size(); ++i) {
            LayoutItem& it = items[i];
            if (it.type == nullptr) {
                break;
            }
            const int w = it.width >= 0 ? it.width : default_width(it, room);
            const int h = control_height(it);
            const auto align =
                static_cast<RolloutAlign>(it.align >= 0 ? it.align : int(it.type->align));
            const int col_left = left + column * room;
            int x = col_left + (kLeftAlign - kSideMargin);
            if (align == RolloutAlign::Center) {
                x = col_left + (room - w) / 2;
            } else if (align == RolloutAlign::Right) {
                x = col_left + room - (kRightAlign - kSideMargin) - w;
            }
            it.box = {x + it.offset_x, top + it.offset_y, w, h};
            if (it.has_pos) {
                it.box.x = it.pos_x;
                it.box.y = it.pos_y;
                continue;  // placed by hand: takes no room in the flow
            }
            if (!it.type->takes_space) {
                continue;
            }
            row_height = std::max(row_height, h);
            ++column;
        }
        if (row_height > 0) {
            cursor = top + row_height;
        }
    }
    return cursor + kSpacingBefore;
}

}  // namespace mxs::detail
