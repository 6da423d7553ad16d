// System.Windows.Forms.ListView's members for scripts, with its items (ListViewItem and its
// sub-items), its column headers, and the collections of items, sub-items, columns and selected
// indices. Each member binds a name to the list's or the item's own methods.
#include <algorithm>

#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/ListViewObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kSubItems = L"System.Windows.Forms.ListViewItem+ListViewSubItemCollection";
const wchar_t* kSelected = L"System.Windows.Forms.ListView+SelectedIndexCollection";
const wchar_t* kColumns = L"System.Windows.Forms.ListView+ColumnHeaderCollection";
const wchar_t* kItems = L"System.Windows.Forms.ListView+ListViewItemCollection";
const wchar_t* kSelectedItems = L"System.Windows.Forms.ListView+SelectedListViewItemCollection";

ListViewObject& list(Object* o) {
    return self_as<ListViewObject>(o, kListViewType);
}

ItemObject& item(Object* o) {
    return self_as<ItemObject>(o, kListViewItemType);
}

SubItemObject& sub_item(Object* o) {
    return self_as<SubItemObject>(o, kListViewSubItemType);
}

NetValue rect_value(const QRect& r) {
    return make_record(L"System.Drawing.Rectangle", {r.x(), r.y(), r.width(), r.height()});
}

// The collections of a list view and of an item.
ObjectRef part(const wchar_t* type_name, Object* owner) {
    return std::make_shared<CollectionObject>(type_name, owner->shared_from_this());
}

Object* part_owner(Object* o) {
    return self_as<CollectionObject>(o, L"collection").owner.get();
}

ListViewObject& owner_list(Object* part) {
    return list(part_owner(part));
}

ItemObject& owner_item(Object* part) {
    return item(part_owner(part));
}

NetValue count(std::size_t n) {
    return static_cast<std::int32_t>(n);
}

RecordObject& header(Object* o) {
    return self_as<RecordObject>(o, L"ColumnHeader");
}

void define_sub_item_types() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    define_type(kListViewSubItemType, TypeKind::Class)
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<SubItemObject>(); })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return sub_item(s).text; },
            [](Object* s, const NetValue& v) { sub_item(s).set_text(string_of(v)); })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return sub_item(s).name; },
            [](Object* s, const NetValue& v) { sub_item(s).name = string_of(v); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return sub_item(s).tag; },
            [](Object* s, const NetValue& v) { sub_item(s).tag = v; })
        .property(L"Bounds", L"System.Drawing.Rectangle",
                  [](Object* s) { return rect_value(sub_item(s).bounds()); });

    define_type(kSubItems, TypeKind::Class)
        .method(L"Add", {S}, kListViewSubItemType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_item(s).add_sub_item(string_of(a[0]));
                })
        .property(L"Count", I, [](Object* s) { return count(owner_item(s).sub_items.size()); })
        .indexer(L"Item", I, kListViewSubItemType, [](Object* s, const NetValue& i) -> NetValue {
            return owner_item(s).sub_item(int_of(i));
        });
}

void define_item_type() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    const wchar_t* B = L"System.Boolean";
    define_type(kListViewItemType, TypeKind::Class)
        .constructor({}, [](const auto&) { return ItemObject::make(L""); })
        .constructor({S}, [](const auto& a) { return ItemObject::make(string_of(a[0])); })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return item(s).sub(0).text; },
            [](Object* s, const NetValue& v) { item(s).sub(0).set_text(string_of(v)); })
        .property(
            L"Checked", B, [](Object* s) -> NetValue { return item(s).checked; },
            [](Object* s, const NetValue& v) { item(s).set_checked(bool_of(v)); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return item(s).tag; },
            [](Object* s, const NetValue& v) { item(s).tag = v; })
        .property(L"Index", I, [](Object* s) -> NetValue { return item(s).index(); })
        .property(
            L"Selected", B, [](Object* s) -> NetValue { return item(s).selected(); },
            [](Object* s, const NetValue& v) { item(s).set_selected(bool_of(v)); })
        .property(L"SubItems", kSubItems,
                  [](Object* s) -> NetValue {
                      static const Type& collection = type_named(kSubItems);
                      return item(s).sub_item_collection(collection);
                  })
        .property(L"Bounds", L"System.Drawing.Rectangle",
                  [](Object* s) { return rect_value(item(s).bounds()); })
        .method(L"GetSubItemAt", {I, I}, kListViewSubItemType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return item(s).sub_item_at(QPoint(int_of(a[0]), int_of(a[1])));
                });
}

void define_column_types() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    define_type(kColumnHeaderType, TypeKind::Class)
        .constructor({},
                     [](const auto&) {
                         return make_record(kColumnHeaderType, {std::wstring(), 60});
                     })
        .property(
            L"Text", S, [](Object* s) { return header(s).fields[0]; },
            [](Object* s, const NetValue& v) { header(s).fields[0] = v; })
        .property(
            L"Width", I, [](Object* s) { return header(s).fields[1]; },
            [](Object* s, const NetValue& v) { header(s).fields[1] = v; });

    define_type(kColumns, TypeKind::Class)
        .method(L"Add", {S, I}, kColumnHeaderType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_list(s).add_column(string_of(a[0]), int_of(a[1]));
                })
        .method(L"Add", {S}, kColumnHeaderType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_list(s).add_column(string_of(a[0]), 60);
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    owner_list(s).clear_columns();
                    return none();
                })
        .property(L"Count", I, [](Object* s) { return count(owner_list(s).column_headers.size()); })
        .indexer(L"Item", I, kColumnHeaderType, [](Object* s, const NetValue& i) -> NetValue {
            return owner_list(s).column(int_of(i));
        });
}

void define_item_collection_type() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    define_type(kItems, TypeKind::Class)
        .method(L"Add", {kListViewItemType}, kListViewItemType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    owner_list(s).add_item(object_of(a[0]));
                    return a[0];
                })
        .method(L"Add", {S}, kListViewItemType,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_list(s).add_item(string_of(a[0]));
                })
        .method(L"AddRange", {L"System.Windows.Forms.ListViewItem[]"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    owner_list(s).add_items(
                        self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items);
                    return none();
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    owner_list(s).clear_items();
                    return none();
                })
        .method(L"RemoveAt", {I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    owner_list(s).remove_item(int_of(a[0]));
                    return none();
                })
        // An item of another list, or of none, is left alone, as .NET leaves it.
        .method(L"Remove", {kListViewItemType}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    ListViewObject& list = owner_list(s);
                    const auto at =
                        std::find(list.items.begin(), list.items.end(), object_of(a[0]));
                    if (at != list.items.end()) {
                        list.remove_item(static_cast<int>(at - list.items.begin()));
                    }
                    return none();
                })
        .property(L"Count", I, [](Object* s) { return count(owner_list(s).items.size()); })
        .indexer(L"Item", I, kListViewItemType, [](Object* s, const NetValue& i) -> NetValue {
            return owner_list(s).item(int_of(i));
        });
}

void define_selected_indices_type() {
    const wchar_t* I = L"System.Int32";
    define_type(kSelected, TypeKind::Class)
        .property(L"Count", I, [](Object* s) { return count(owner_list(s).selected.size()); })
        .indexer(L"Item", I, I,
                 [](Object* s, const NetValue& i) -> NetValue {
                     return owner_list(s).selected_index(int_of(i));
                 })
        .method(L"CopyTo", {L"System.Array", I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    owner_list(s).copy_selected_to(
                        self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array"), int_of(a[1]));
                    return none();
                })
        .method(L"Contains", {I}, L"System.Boolean",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    return owner_list(s).is_selected(int_of(a[0]));
                });
}

// SelectedItems: the selected items in index order.
void define_selected_items_type() {
    const wchar_t* I = L"System.Int32";
    define_type(kSelectedItems, TypeKind::Class)
        .property(L"Count", I, [](Object* s) { return count(owner_list(s).selected.size()); })
        .indexer(L"Item", I, kListViewItemType,
                 [](Object* s, const NetValue& i) -> NetValue {
                     ListViewObject& l = owner_list(s);
                     return l.item(l.selected_index(int_of(i)));
                 })
        .method(L"Contains", {kListViewItemType}, L"System.Boolean",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    const ItemObject& it = item(object_of(a[0]).get());
                    return it.list == &owner_list(s) && owner_list(s).is_selected(it.index());
                })
        .method(L"Clear", {}, L"System.Void", [](Object* s, const std::vector<NetValue>&) {
            owner_list(s).clear_selection();
            return none();
        });
}

// ItemSelectionChanged's arguments, made by the list as a record of Item, ItemIndex, IsSelected.
void define_selection_event_args_type() {
    auto field = [](std::size_t i) {
        return [i](Object* s) {
            return self_as<RecordObject>(s, kItemSelectionChangedArgsType).fields[i];
        };
    };
    define_type(kItemSelectionChangedArgsType, TypeKind::Class)
        .inherits(L"System.EventArgs")
        .property(L"Item", kListViewItemType, field(0))
        .property(L"ItemIndex", L"System.Int32", field(1))
        .property(L"IsSelected", L"System.Boolean", field(2));
}

// ListView.FocusedItem: the item with the focus rectangle, or null.
NetValue focused_item(Object* s) {
    const ListViewObject& l = list(s);
    return l.focused >= 0 ? l.item(l.focused) : ObjectRef{};
}

void set_focused_item(Object* s, const NetValue& v) {
    ListViewObject& l = list(s);
    const ObjectRef o = object_of(v);
    const int index = o ? item(o.get()).index() : -1;
    if (o && item(o.get()).list != &l) {
        return;  // an item of no list, or of another one, takes no focus here
    }
    l.move_focus(index);
}

// A Boolean property of the list that redraws it when set.
std::pair<Getter, Setter> flag(bool ListViewObject::*field) {
    return {[field](Object* s) -> NetValue { return list(s).*field; },
            [field](Object* s, const NetValue& v) {
                list(s).*field = bool_of(v);
                list(s).changed();
            }};
}

}  // namespace

void define_list_view_types() {
    define_sub_item_types();
    define_item_type();
    define_column_types();
    define_item_collection_type();
    define_selected_indices_type();
    define_selected_items_type();
    define_selection_event_args_type();

    const wchar_t* B = L"System.Boolean";
    const auto checks = flag(&ListViewObject::check_boxes);
    const auto full_row = flag(&ListViewObject::full_row_select);
    const auto grid = flag(&ListViewObject::grid_lines);
    const auto multi = flag(&ListViewObject::multi_select);
    define_type(L"System.Windows.Forms.ColumnHeaderAutoResizeStyle", TypeKind::Enum)
        .enum_member(L"None", 0)
        .enum_member(L"HeaderSize", 1)
        .enum_member(L"ColumnContent", 2);
    define_type(kListViewType, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<ListViewObject>(); })
        .method(L"AutoResizeColumns", {L"System.Windows.Forms.ColumnHeaderAutoResizeStyle"},
                L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    list(s).auto_resize_columns(enum_of(a[0]));
                    return none();
                })
        .property(L"CheckBoxes", B, checks.first, checks.second)
        .property(L"FullRowSelect", B, full_row.first, full_row.second)
        .property(L"GridLines", B, grid.first, grid.second)
        .property(L"MultiSelect", B, multi.first, multi.second)
        .property(
            L"View", L"System.Windows.Forms.View",
            [](Object* s) { return enum_value(L"System.Windows.Forms.View", list(s).view); },
            [](Object* s, const NetValue& v) { list(s).view = enum_of(v); })
        .property(L"Items", kItems, [](Object* s) -> NetValue { return part(kItems, s); })
        .property(L"Columns", kColumns, [](Object* s) -> NetValue { return part(kColumns, s); })
        .property(L"SelectedIndices", kSelected,
                  [](Object* s) -> NetValue { return part(kSelected, s); })
        .property(L"SelectedItems", kSelectedItems,
                  [](Object* s) -> NetValue { return part(kSelectedItems, s); })
        .property(L"FocusedItem", kListViewItemType, focused_item, set_focused_item)
        .method(L"EnsureVisible", {L"System.Int32"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    ListViewObject& l = list(s);
                    const int index = int_of(a[0]);
                    l.item(index);  // an index out of range is .NET's exception
                    l.ensure_visible(index);
                    return none();
                })
        .property(
            L"BorderStyle", L"System.Windows.Forms.BorderStyle",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.BorderStyle", list(s).border);
            },
            [](Object* s, const NetValue& v) { list(s).set_border_style(enum_of(v)); })
        .event(L"ItemCheck", L"System.Windows.Forms.ItemCheckEventArgs")
        .event(L"ItemSelectionChanged", kItemSelectionChangedArgsType)
        .event(L"SelectedIndexChanged", L"System.EventArgs");
}

}  // namespace dotnet::forms
