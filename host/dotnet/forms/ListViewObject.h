// System.Windows.Forms.ListView in details view: columns with widths (-2 fills the rest of the
// row), items with check boxes and named sub-items, full-row and multiple selection with a
// focused item and an anchor for ranges (ItemSelectionChanged and SelectedIndexChanged raised
// per change), grid lines, ItemCheck raised before a check box changes (a handler may change the
// new value), and the geometry Windows Forms reports (item and sub-item Bounds, GetSubItemAt) in
// the list's client coordinates. The list draws and takes its input in a ListViewWidget.
#pragma once

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class ListViewObject;
class ListViewWidget;

// The .NET names of the list's own type, of its items and of its column headers.
inline constexpr const wchar_t* kListViewType = L"System.Windows.Forms.ListView";
inline constexpr const wchar_t* kListViewItemType = L"System.Windows.Forms.ListViewItem";
inline constexpr const wchar_t* kListViewSubItemType =
    L"System.Windows.Forms.ListViewItem+ListViewSubItem";
inline constexpr const wchar_t* kColumnHeaderType = L"System.Windows.Forms.ColumnHeader";
// ItemSelectionChanged's arguments: Item, ItemIndex, IsSelected.
inline constexpr const wchar_t* kItemSelectionChangedArgsType =
    L"System.Windows.Forms.ListViewItemSelectionChangedEventArgs";

class SubItemObject : public Object {
public:
    SubItemObject();
    std::wstring text;
    std::wstring name;
    NetValue tag;
    std::weak_ptr<Object> item;  // the ListViewItem holding it
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    // Its Bounds in the list; empty when its item is in no list.
    QRect bounds() const;
    // Text as a script sets it: a list showing it draws it anew.
    void set_text(std::wstring t);
};

class ItemObject : public Object {
public:
    ItemObject();
    // A new ListViewItem showing `text`.
    static ObjectRef make(const std::wstring& text);

    // Sub-item 0 holds the item's own text. Rows usually have a sub-item per column, and
    // lists rarely more than a few columns: room for that many is made with the item.
    static constexpr std::size_t kUsualSubItems = 4;
    std::vector<ObjectRef> sub_items;
    bool checked = false;
    NetValue tag;
    ListViewObject* list = nullptr;        // the list view it is in, or null
    std::weak_ptr<Object> sub_items_view;  // the SubItems collection, while it is held
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    // Its index in its list, or -1.
    int index() const;
    SubItemObject& sub(std::size_t i) const { return static_cast<SubItemObject&>(*sub_items[i]); }
    // SubItems[i], or .NET's exception for an index out of range.
    const ObjectRef& sub_item(int i) const;
    ObjectRef add_sub_item(const std::wstring& text);
    // SubItems: the same collection object for as long as anything holds it, as in .NET (a
    // refill reads it twice per row).
    ObjectRef sub_item_collection(const Type& collection_type);

    // In a list, the check state changes through its ItemCheck event.
    void set_checked(bool value);
    bool selected() const;
    void set_selected(bool value);
    // Bounds in the list (empty when in none); the sub-item under a point of the list, or null.
    QRect bounds() const;
    ObjectRef sub_item_at(QPoint p) const;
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
    // Where a range selection starts (a shift-click, Shift with a navigation key), or -1.
    int anchor = -1;
    bool check_boxes = false;
    bool full_row_select = false;
    bool grid_lines = false;
    bool multi_select = true;
    std::int64_t view = 0;    // View.LargeIcon
    std::int64_t border = 2;  // BorderStyle.Fixed3D
    void set_border_style(std::int64_t style);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    QWidget* input_widget() const override;

    // The item collection. Indices out of range are .NET exceptions.
    void add_item(const ObjectRef& item);
    ObjectRef add_item(const std::wstring& text);
    // Items.AddRange: each in turn, the view brought up to date once at the end.
    void add_items(const std::vector<NetValue>& range);
    void clear_items();
    void remove_item(int index);
    const ObjectRef& item(int index) const;
    // The item at an index known to be in range.
    ItemObject& item_object(int index) const;

    // The column collection: ColumnHeader records of text and width (-1 sizes the column to
    // its content, -2 to the rest of the row).
    ObjectRef add_column(const std::wstring& text, std::int32_t width);
    void clear_columns();
    // AutoResizeColumns: every column takes, once, the width its content (ColumnContent, 2) or
    // its header (HeaderSize, 1; the last column fills the row) asks for now.
    void auto_resize_columns(std::int64_t style);
    const ObjectRef& column(int index) const;

    // The selection. Every change of it raises ItemSelectionChanged for each item that joins or
    // leaves it (those leaving first, each in index order) and SelectedIndexChanged after each,
    // as Windows Forms raises them for a list with several selected items.
    bool is_selected(int index) const;
    // SelectedIndices[at].
    int selected_index(int at) const;
    // SelectedIndices.CopyTo: the indices into `to` from `start`.
    void copy_selected_to(ArrayObject& to, std::int32_t start) const;
    // Makes `indices` the selection (a list without MultiSelect keeps the focused one, or the
    // first); the focus and the anchor stay.
    void set_selection(std::vector<int> indices);
    void clear_selection();
    // An item's Selected set by a script: the focus and the anchor stay.
    void set_item_selected(int index, bool value);
    // A click or a navigation key: the item alone, focused and the anchor.
    void select_only(int index);
    // A control-click or Ctrl+Space: the item joins or leaves the selection, takes the focus and
    // becomes the anchor.
    void toggle_selected(int index);
    // A shift-click or Shift with a navigation key: the items from the anchor to `index` become
    // the selection, or join it (`add`, with Control too); `index` takes the focus and the
    // anchor stays.
    void select_range_to(int index, bool add);
    // Control with a navigation key: the focus moves, the selection and the anchor stay.
    void move_focus(int index);
    // Scrolls the rows so that the item is in view.
    void ensure_visible(int index);
    // Rows that fit in the view, at least one.
    int page_rows() const;

    // Changes an item's check state through ItemCheck; returns the state it ends in.
    bool set_checked(ItemObject& item, bool value);
    // Space: the focused item's check box toggles, and every other selected item takes its new
    // state first.
    void toggle_checks();

    // Column widths as laid out now, and their left edges.
    std::vector<int> column_widths() const;
    int scroll_rows() const;
    QRect item_bounds(int index) const;
    QRect sub_item_bounds(int index, std::size_t sub) const;
    QRect check_box_bounds(int index) const;
    // The sub-item under a point, or -1.
    int sub_item_at(int index, QPoint p) const;
    int item_at(QPoint p) const;
    // After a change of the items, the columns or the widget's size: fits the scroll bar to
    // the rows and draws again.
    void changed();
    // The item joins the list; the view is not updated yet.
    void attach_item(const ObjectRef& item);

private:
    ListViewWidget* view_widget() const;
    // Raises ItemSelectionChanged and SelectedIndexChanged for one item.
    void raise_selection_changed(int index, bool is_selected);
};

}  // namespace dotnet::forms
