#include "host/dotnet/forms/TableLayoutPanelObject.h"

#include <algorithm>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

namespace {

// Places `c` in `cell`: filling it when docked to fill, else at its top-left corner; always
// inside the control's margin.
void place_in(ControlObject& c, const QRect& cell) {
    const QRect room = cell.marginsRemoved(c.margin);
    QWidget* w = c.widget();
    if (c.dock == 5) {
        w->setGeometry(room);
    } else if (c.dock == 1 || c.dock == 2) {
        w->setGeometry(room.left(), c.dock == 1 ? room.top() : room.bottom() + 1 - w->height(),
                       room.width(), w->height());
    } else if (c.dock == 3 || c.dock == 4) {
        w->setGeometry(c.dock == 3 ? room.left() : room.right() + 1 - w->width(), room.top(),
                       w->width(), room.height());
    } else {
        w->move(room.topLeft());
    }
    c.layout_children();
}

}  // namespace

TableLayoutPanelObject::TableLayoutPanelObject()
    : ControlObject(type_named(L"System.Windows.Forms.TableLayoutPanel"), new QWidget) {
    widget()->resize(200, 100);
    watch_control_input(*this);
}

void TableLayoutPanelObject::set_column_count(int n) {
    column_count = std::max(0, n);
    layout_children();
}

void TableLayoutPanelObject::set_row_count(int n) {
    row_count = std::max(0, n);
    layout_children();
}

std::int32_t TableLayoutPanelObject::add_style(bool for_columns, const ObjectRef& style) {
    const std::wstring wanted =
        for_columns ? L"System.Windows.Forms.ColumnStyle" : L"System.Windows.Forms.RowStyle";
    if (style->type().full_name() != wanted) {
        throw NetException{L"Unable to cast object to type '" + wanted + L"'."};
    }
    std::vector<ObjectRef>& list = for_columns ? column_styles : row_styles;
    list.push_back(style);
    layout_children();
    return static_cast<std::int32_t>(list.size() - 1);
}

void TableLayoutPanelObject::check_room_for_one_more() const {
    const auto cells_in_table = static_cast<std::size_t>(std::max(column_count, 1)) *
                                static_cast<std::size_t>(std::max(row_count, 1));
    if (grow_style == 0 && control_count() >= cells_in_table) {
        throw NetException{L"TableLayoutPanel is full and does not allow new rows or columns."};
    }
}

void TableLayoutPanelObject::place(const ObjectRef& child, int column, int row) {
    cells[child.get()] = QPoint(column, row);
    add_control(child);
}

void TableLayoutPanelObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const ObjectRef& s : column_styles) {
        visit(s);
    }
    for (const ObjectRef& s : row_styles) {
        visit(s);
    }
}

void TableLayoutPanelObject::place_children() {
    if (controls().empty()) {
        return;
    }
    // Controls added without a cell take the free cells in row order.
    std::map<const Object*, QPoint> at;
    std::vector<QPoint> taken;
    for (const ObjectRef& c : controls()) {
        const auto it = cells.find(c.get());
        if (it != cells.end()) {
            at[c.get()] = it->second;
            taken.push_back(it->second);
        }
    }
    int columns = std::max(column_count, 1);
    if (grow_style == 2) {
        // Adding columns: the rows stay as many as set, the columns grow to hold every control.
        const int rows = std::max(row_count, 1);
        const int n = static_cast<int>(controls().size());
        columns = std::max(columns, (n + rows - 1) / rows);
    }
    int next = 0;
    for (const ObjectRef& c : controls()) {
        if (at.count(c.get())) {
            continue;
        }
        QPoint cell;
        do {
            cell = QPoint(next % columns, next / columns);
            ++next;
        } while (std::find(taken.begin(), taken.end(), cell) != taken.end());
        at[c.get()] = cell;
        taken.push_back(cell);
    }
    int rows = std::max(row_count, 1);
    for (const auto& entry : at) {
        rows = std::max(rows, entry.second.y() + 1);
    }
    const QRect room = widget()->contentsRect();
    const std::vector<int> widths = sizes(column_styles, columns, room.width(), at, true);
    const std::vector<int> heights = sizes(row_styles, rows, room.height(), at, false);
    for (const ObjectRef& c : controls()) {
        const QPoint cell = at[c.get()];
        if (cell.x() >= columns) {
            continue;
        }
        int x = room.left();
        for (int i = 0; i < cell.x(); ++i) {
            x += widths[static_cast<std::size_t>(i)];
        }
        int y = room.top();
        for (int i = 0; i < cell.y(); ++i) {
            y += heights[static_cast<std::size_t>(i)];
        }
        place_in(static_cast<ControlObject&>(*c),
                 QRect(x, y, widths[static_cast<std::size_t>(cell.x())],
                       heights[static_cast<std::size_t>(cell.y())]));
    }
}

// Absolute sizes first, auto sizes from the largest control with its margin, then percent
// sizes share what is left in proportion.
std::vector<int> TableLayoutPanelObject::sizes(const std::vector<ObjectRef>& styles, int count,
                                               int available,
                                               const std::map<const Object*, QPoint>& at,
                                               bool columns) const {
    std::vector<int> out(static_cast<std::size_t>(count), 0);
    std::vector<float> percent(static_cast<std::size_t>(count), 0.0f);
    float percent_total = 0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        std::int64_t kind = kAutoSize;
        float size = 0;
        if (static_cast<std::size_t>(i) < styles.size()) {
            const auto& style = static_cast<RecordObject&>(*styles[static_cast<std::size_t>(i)]);
            kind = enum_of(style.fields[0]);
            size = static_cast<float>(number_of(style.fields[1]));
        }
        auto& slot = out[static_cast<std::size_t>(i)];
        if (kind == kAbsolute) {
            slot = static_cast<int>(size);
        } else if (kind == kPercent) {
            percent[static_cast<std::size_t>(i)] = size;
            percent_total += size;
            continue;
        } else {
            for (const ObjectRef& c : controls()) {
                const QPoint cell = at.at(c.get());
                if ((columns ? cell.x() : cell.y()) == i) {
                    const auto& ctl = static_cast<ControlObject&>(*c);
                    const QSize s = ctl.widget()->size();
                    slot = std::max(slot,
                                    columns ? s.width() + ctl.margin.left() + ctl.margin.right()
                                            : s.height() + ctl.margin.top() + ctl.margin.bottom());
                }
            }
        }
        used += slot;
    }
    const int left = std::max(0, available - used);
    if (percent_total > 0) {
        int given = 0;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (percent[static_cast<std::size_t>(i)] > 0) {
                out[static_cast<std::size_t>(i)] =
                    static_cast<int>(static_cast<float>(left) *
                                     percent[static_cast<std::size_t>(i)] / percent_total);
                given += out[static_cast<std::size_t>(i)];
                last = i;
            }
        }
        out[static_cast<std::size_t>(last)] += left - given;  // rounding goes to the last
    }
    return out;
}

}  // namespace dotnet::forms
