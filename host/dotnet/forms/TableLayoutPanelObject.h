// System.Windows.Forms.TableLayoutPanel: column and row styles (absolute, percent, auto size),
// controls placed by column and row, laid out as Windows Forms does: each control keeps its
// Margin inside its cell, and a control docked to fill takes its whole cell less its margin.
#pragma once

#include <map>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

// SizeType values of a column or row style.
constexpr std::int64_t kAutoSize = 0;
constexpr std::int64_t kAbsolute = 1;
constexpr std::int64_t kPercent = 2;

class TableLayoutPanelObject : public ControlObject {
public:
    TableLayoutPanelObject();

    // TableLayoutPanelGrowStyle: FixedSize 0, AddRows 1 (the default), AddColumns 2: what the
    // table does when a control added without a cell finds every cell taken.
    std::int64_t grow_style = 1;
    // Raises .NET's exception when the table is fixed and full.
    void check_room_for_one_more() const;

    int column_count = 0;
    int row_count = 0;
    // ColumnStyle and RowStyle records: their SizeType, then their size.
    std::vector<ObjectRef> column_styles;
    std::vector<ObjectRef> row_styles;

    void set_column_count(int n);
    void set_row_count(int n);
    // Adds a ColumnStyle (for_columns) or RowStyle and returns its index; any other style is a
    // .NET invalid-cast exception.
    std::int32_t add_style(bool for_columns, const ObjectRef& style);
    // Controls.Add(control, column, row).
    void place(const ObjectRef& child, int column, int row);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    void place_children() override;
    void layout_for_child(ControlObject&) override { request_layout(); }

private:
    // The sizes of the columns (or rows) in `available` pixels.
    std::vector<int> sizes(const std::vector<ObjectRef>& styles, int count, int available,
                           const std::map<const Object*, QPoint>& at, bool columns) const;

    std::map<const Object*, QPoint> cells;  // column, row of each control placed by cell
};

}  // namespace dotnet::forms
