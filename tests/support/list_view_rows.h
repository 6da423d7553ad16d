// Where a test clicks a row of a ListView: inside the rectangle the list lays the row out in
// (what Windows Forms reports as the item's Bounds), so that the header's height, the row height
// or a scroll move the click with the row instead of leaving it on another one.
#pragma once

#include <QPoint>
#include <QRect>

#include "host/dotnet/forms/ListViewObject.h"

// `x` pixels from the left of row `row` (0-based), halfway down it, in the coordinates of the
// list's input widget.
inline QPoint point_in_row(const dotnet::forms::ControlObject& list, int row, int x) {
    const QRect bounds = static_cast<const dotnet::forms::ListViewObject&>(list).item_bounds(row);
    return QPoint(bounds.left() + x, bounds.center().y());
}

// The middle of row `row`'s check box.
inline QPoint check_box_of_row(const dotnet::forms::ControlObject& list, int row) {
    return static_cast<const dotnet::forms::ListViewObject&>(list).check_box_bounds(row).center();
}
