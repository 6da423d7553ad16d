// System.Windows.Forms.ListView in details view, drawn by a Qt scroll area: columns with
// widths (-2 fills the rest of the row), items with check boxes and named sub-items, full-row
// and multiple selection, grid lines, ItemCheck raised before a check box changes (a handler
// may change the new value), and the geometry Windows Forms reports (item and sub-item
// Bounds, GetSubItemAt) in the list's client coordinates.
#pragma once

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class ListViewObject;

class SubItemObject : public Object {
public:
    SubItemObject();
    std::wstring text;
    std::wstring name;
    NetValue tag;
    std::weak_ptr<Object> item;  // the ListViewItem holding it
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

class ItemObject : public Object {
public:
    ItemObject();
    // Sub-item 0 holds the item's own text.
    std::vector<ObjectRef> sub_items;
    bool checked = false;
    NetValue tag;
    ListViewObject* list = nullptr;  // the list view it is in, or null
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    int index() const;
    SubItemObject& sub(std::size_t i) const { return static_cast<SubItemObject&>(*sub_items[i]); }
};

struct ColumnInfo {
    std::wstring text;
    int width;  // as set: -1 sizes to the content, -2 to the rest of the row
};

class ListViewObject : public ControlObject {
public:
    ListViewObject();
    ~ListViewObject() override;

    static constexpr int kHeaderHeight = 24;
    static constexpr int kRowHeight = 17;
    static constexpr int kCheckSize = 13;

    std::vector<ObjectRef> items;
    std::vector<ObjectRef> column_headers;  // ColumnHeader objects
    std::vector<int> selected;              // item indices, ascending
    int focused = -1;
    bool check_boxes = false;
    bool full_row_select = false;
    bool grid_lines = false;
    bool multi_select = true;
    std::int64_t view = 0;  // View.LargeIcon

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    QWidget* input_widget() const override;

    void add_item(const ObjectRef& item);
    void clear_items();
    void remove_item(int index);
    // Changes an item's check state through ItemCheck; returns the state it ends in.
    bool set_checked(ItemObject& item, bool value);
    void select_only(int index);

    // Column widths as laid out now, and their left edges.
    std::vector<int> column_widths() const;
    int scroll_rows() const;
    QRect item_bounds(int index) const;
    QRect sub_item_bounds(int index, std::size_t sub) const;
    // The sub-item under a point, or -1.
    int sub_item_at(int index, QPoint p) const;
    int item_at(QPoint p) const;
    void changed();
};

void define_list_view();

}  // namespace dotnet::forms
