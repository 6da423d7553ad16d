#include "host/dotnet/forms/ListViewObject.h"

#include <QScrollBar>
#include <algorithm>
#include <iterator>

#include "host/dotnet/forms/ControlInput.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/ListViewWidget.h"

namespace dotnet::forms {

namespace {

// `index` as a position in a list of `count` elements, or the exception Windows Forms raises
// for an index out of range.
std::size_t checked_index(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw NetException{L"InvalidArgument=Value of '" + std::to_wstring(index) +
                           L"' is not valid for 'index'."};
    }
    return static_cast<std::size_t>(index);
}

ObjectRef new_sub_item(ItemObject& owner, const std::wstring& text) {
    auto s = std::make_shared<SubItemObject>();
    s->text = text;
    s->item = owner.weak_from_this();
    return s;
}

}  // namespace

namespace {

// Made once per row and sub-item: their types are looked up once.
const Type& sub_item_type() {
    static const Type& t = type_named(kListViewSubItemType);
    return t;
}

const Type& item_type() {
    static const Type& t = type_named(kListViewItemType);
    return t;
}

}  // namespace

SubItemObject::SubItemObject() : Object(sub_item_type()) {}

void SubItemObject::set_text(std::wstring t) {
    text = std::move(t);
    const std::shared_ptr<Object> owner = item.lock();
    if (owner != nullptr) {
        if (ListViewObject* list = static_cast<ItemObject&>(*owner).list) {
            list->changed();
        }
    }
}

void SubItemObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
}

QRect SubItemObject::bounds() const {
    const auto owner = item.lock();
    auto* it = owner ? &self_as<ItemObject>(owner.get(), kListViewItemType) : nullptr;
    if (!it || !it->list) {
        return QRect();
    }
    it->list->lay_out_before_reading();  // the list's size, where its parent docks it
    for (std::size_t i = 0; i < it->sub_items.size(); ++i) {
        if (it->sub_items[i].get() == this) {
            return it->list->sub_item_bounds(it->index(), i);
        }
    }
    return QRect();
}

ItemObject::ItemObject() : Object(item_type()) {}

ObjectRef ItemObject::make(const std::wstring& text) {
    auto i = std::make_shared<ItemObject>();
    i->sub_items.reserve(kUsualSubItems);
    i->sub_items.push_back(new_sub_item(*i, text));
    return i;
}

ObjectRef ItemObject::sub_item_collection(const Type& collection_type) {
    ObjectRef view = sub_items_view.lock();
    if (!view) {
        view = std::make_shared<CollectionObject>(collection_type, shared_from_this());
        sub_items_view = view;
    }
    return view;
}

void ItemObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& s : sub_items) {
        visit(s);
    }
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
    if (list) {
        visit(list->shared_from_this());
    }
}

int ItemObject::index() const {
    if (!list) {
        return -1;
    }
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        if (list->items[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ObjectRef& ItemObject::sub_item(int i) const {
    return sub_items[checked_index(i, sub_items.size())];
}

ObjectRef ItemObject::add_sub_item(const std::wstring& text) {
    sub_items.push_back(new_sub_item(*this, text));
    if (list) {
        list->changed();
    }
    return sub_items.back();
}

void ItemObject::set_checked(bool value) {
    if (list) {
        list->set_checked(*this, value);
    } else {
        checked = value;
    }
}

bool ItemObject::selected() const {
    return list && list->is_selected(index());
}

void ItemObject::set_selected(bool value) {
    if (list) {
        list->set_item_selected(index(), value);
    }
}

QRect ItemObject::bounds() const {
    if (!list) {
        return QRect();
    }
    list->lay_out_before_reading();  // the list's size, where its parent docks it
    return list->item_bounds(index());
}

ObjectRef ItemObject::sub_item_at(QPoint p) const {
    if (!list) {
        return ObjectRef{};
    }
    list->lay_out_before_reading();
    const int sub = list->sub_item_at(index(), p);
    return sub < 0 ? ObjectRef{} : sub_items[static_cast<std::size_t>(sub)];
}

ListViewObject::ListViewObject() : ControlObject(type_named(kListViewType), new ListViewWidget) {
    view_widget()->owner = this;
    widget()->resize(121, 97);
    watch_control_input(*this);
}

ListViewObject::~ListViewObject() {
    if (ListViewWidget* w = view_widget()) {
        w->owner = nullptr;
    }
    for (const ObjectRef& o : items) {
        static_cast<ItemObject&>(*o).list = nullptr;  // items may outlive the list
    }
}

ListViewWidget* ListViewObject::view_widget() const {
    return static_cast<ListViewWidget*>(widget());
}

void ListViewObject::set_border_style(std::int64_t style) {
    border = style;
    // Fixed3D is the scroll area's own sunken frame.
    ListViewWidget* w = view_widget();
    w->setFrameShape(style == 0 ? QFrame::NoFrame : style == 1 ? QFrame::Box : QFrame::StyledPanel);
    w->setFrameShadow(style == 2 ? QFrame::Sunken : QFrame::Plain);
    changed();
}

QWidget* ListViewObject::input_widget() const {
    return view_widget()->area();
}

void ListViewObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const ObjectRef& i : items) {
        visit(i);
    }
    for (const ObjectRef& c : column_headers) {
        visit(c);
    }
}

void ListViewObject::attach_item(const ObjectRef& o) {
    ItemObject& it = self_as<ItemObject>(o.get(), kListViewItemType);
    if (it.list) {
        throw NetException{L"Cannot add or insert the item '" + it.sub(0).text +
                           L"' in more than one place. You must first remove it from its "
                           L"current location or clone it."};
    }
    it.list = this;
    items.push_back(o);
}

void ListViewObject::add_item(const ObjectRef& o) {
    attach_item(o);
    changed();
}

void ListViewObject::add_items(const std::vector<NetValue>& range) {
    // An item that cannot be added stops the range there; those before it stay, as in .NET.
    struct UpdateAtEnd {
        ListViewObject* list;
        ~UpdateAtEnd() { list->changed(); }
    } update{this};
    for (const NetValue& v : range) {
        attach_item(object_of(v));
    }
}

ObjectRef ListViewObject::add_item(const std::wstring& text) {
    const ObjectRef it = ItemObject::make(text);
    add_item(it);
    return it;
}

void ListViewObject::clear_items() {
    for (const ObjectRef& o : items) {
        static_cast<ItemObject&>(*o).list = nullptr;
    }
    items.clear();
    selected.clear();
    focused = -1;
    anchor = -1;
    changed();
}

void ListViewObject::remove_item(int index) {
    const std::size_t at = checked_index(index, items.size());
    static_cast<ItemObject&>(*items[at]).list = nullptr;
    items.erase(items.begin() + index);
    std::vector<int> kept;
    for (int s : selected) {
        if (s != index) {
            kept.push_back(s > index ? s - 1 : s);
        }
    }
    selected = kept;
    focused = std::min(focused, static_cast<int>(items.size()) - 1);
    anchor = std::min(anchor, static_cast<int>(items.size()) - 1);
    changed();
}

const ObjectRef& ListViewObject::item(int index) const {
    return items[checked_index(index, items.size())];
}

ItemObject& ListViewObject::item_object(int index) const {
    return static_cast<ItemObject&>(*items[static_cast<std::size_t>(index)]);
}

ObjectRef ListViewObject::add_column(const std::wstring& text, std::int32_t width) {
    column_headers.push_back(make_record(kColumnHeaderType, {text, width}));
    changed();
    return column_headers.back();
}

void ListViewObject::clear_columns() {
    column_headers.clear();
    changed();
}

void ListViewObject::auto_resize_columns(std::int64_t style) {
    if (style != 1 && style != 2) {
        return;
    }
    lay_out_before_reading();
    for (const ObjectRef& c : column_headers) {
        static_cast<RecordObject&>(*c).fields[1] = style == 1 ? -2 : -1;
    }
    const std::vector<int> widths = column_widths();
    for (std::size_t c = 0; c < column_headers.size(); ++c) {
        static_cast<RecordObject&>(*column_headers[c]).fields[1] = widths[c];
    }
    changed();
}

const ObjectRef& ListViewObject::column(int index) const {
    return column_headers[checked_index(index, column_headers.size())];
}

bool ListViewObject::is_selected(int index) const {
    return std::binary_search(selected.begin(), selected.end(), index);
}

int ListViewObject::selected_index(int at) const {
    return selected[checked_index(at, selected.size())];
}

void ListViewObject::copy_selected_to(ArrayObject& to, std::int32_t start) const {
    if (start < 0 || selected.size() + static_cast<std::size_t>(start) > to.items.size()) {
        throw NetException{L"Destination array was not long enough."};
    }
    for (std::size_t i = 0; i < selected.size(); ++i) {
        to.items[static_cast<std::size_t>(start) + i] = static_cast<std::int32_t>(selected[i]);
    }
}

void ListViewObject::set_selection(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (!multi_select && indices.size() > 1) {
        const bool has_focused = std::binary_search(indices.begin(), indices.end(), focused);
        indices.assign(1, has_focused ? focused : indices.front());
    }
    std::vector<int> leaving;
    std::set_difference(selected.begin(), selected.end(), indices.begin(), indices.end(),
                        std::back_inserter(leaving));
    std::vector<int> joining;
    std::set_difference(indices.begin(), indices.end(), selected.begin(), selected.end(),
                        std::back_inserter(joining));
    // One item at a time, as the list view notifies its changes: a handler reads the selection
    // as it is after that item's change. A handler may change the items meanwhile.
    for (int i : leaving) {
        const auto at = std::lower_bound(selected.begin(), selected.end(), i);
        if (at != selected.end() && *at == i) {
            selected.erase(at);
            raise_selection_changed(i, false);
        }
    }
    for (int i : joining) {
        const auto at = std::lower_bound(selected.begin(), selected.end(), i);
        if (i < static_cast<int>(items.size()) && (at == selected.end() || *at != i)) {
            selected.insert(at, i);
            raise_selection_changed(i, true);
        }
    }
    view_widget()->area()->update();
}

void ListViewObject::raise_selection_changed(int index, bool is_selected) {
    if (index >= static_cast<int>(items.size())) {
        return;
    }
    const ObjectRef item = items[static_cast<std::size_t>(index)];
    raise_event(*this, L"ItemSelectionChanged",
                make_record(kItemSelectionChangedArgsType, {item, index, is_selected}));
    raise_event(*this, L"SelectedIndexChanged", make_event_args());
}

void ListViewObject::clear_selection() {
    set_selection({});
}

void ListViewObject::set_item_selected(int index, bool value) {
    std::vector<int> indices = selected;
    if (value && !multi_select) {
        indices.assign(1, index);  // without MultiSelect a selected item replaces the other
    } else if (value) {
        indices.push_back(index);
    } else {
        indices.erase(std::remove(indices.begin(), indices.end(), index), indices.end());
    }
    set_selection(std::move(indices));
}

void ListViewObject::select_only(int index) {
    focused = index;
    anchor = index;
    set_selection({index});
}

void ListViewObject::toggle_selected(int index) {
    focused = index;
    anchor = index;
    set_item_selected(index, !is_selected(index));
}

void ListViewObject::select_range_to(int index, bool add) {
    // Without an anchor yet the range starts at the focused item, or at the first.
    const int from = anchor >= 0 ? anchor : std::max(focused, 0);
    if (anchor < 0) {
        anchor = from;
    }
    focused = index;
    std::vector<int> indices = add ? selected : std::vector<int>{};
    for (int i = std::min(from, index); i <= std::max(from, index); ++i) {
        indices.push_back(i);
    }
    set_selection(std::move(indices));
}

void ListViewObject::move_focus(int index) {
    focused = index;
    view_widget()->area()->update();
}

int ListViewObject::page_rows() const {
    return std::max(1, (view_widget()->area()->height() - kHeaderHeight) / kRowHeight);
}

void ListViewObject::ensure_visible(int index) {
    lay_out_before_reading();  // the rows it shows, where its parent docks it
    QScrollBar* bar = view_widget()->verticalScrollBar();
    const int first = bar->value();
    if (index < first) {
        bar->setValue(index);
    } else if (index >= first + page_rows()) {
        bar->setValue(index - page_rows() + 1);
    }
}

bool ListViewObject::set_checked(ItemObject& it, bool value) {
    if (value == it.checked) {
        return value;
    }
    const ObjectRef args =
        make_item_check_event_args(it.index(), value ? 1 : 0, it.checked ? 1 : 0);
    const ObjectRef keep = it.shared_from_this();
    raise_event(*this, L"ItemCheck", args);
    it.checked = enum_of(static_cast<RecordObject&>(*args).fields[1]) == 1;
    widget()->update();
    view_widget()->area()->update();
    return it.checked;
}

void ListViewObject::toggle_checks() {
    // The list view toggles the focused item's box on Space; Windows Forms sets the other
    // selected items to the focused item's new state first (its ListView's handling of the
    // key, as discussed in dotnet/winforms#6096). A handler may change the items meanwhile.
    const ObjectRef focused_item = items[static_cast<std::size_t>(focused)];
    auto& focus = static_cast<ItemObject&>(*focused_item);
    const bool value = !focus.checked;
    const std::vector<int> others = selected;
    for (int i : others) {
        if (i < static_cast<int>(items.size()) && i != focused) {
            set_checked(item_object(i), value);
        }
    }
    if (focus.list == this) {
        set_checked(focus, value);
    }
}

std::vector<int> ListViewObject::column_widths() const {
    std::vector<int> widths;
    const QFontMetrics metrics(widget()->font());
    int used = 0;
    for (std::size_t c = 0; c < column_headers.size(); ++c) {
        const auto& header = static_cast<RecordObject&>(*column_headers[c]);
        int w = int_of(header.fields[1]);
        if (w == -2 && c + 1 == column_headers.size()) {
            w = std::max(
                metrics.horizontalAdvance(QString::fromStdWString(string_of(header.fields[0]))) +
                    12,
                view_widget()->area()->width() - used);
        } else if (w < 0) {
            // Sized to the widest content of the column (and, for -2, its header).
            w = w == -2 ? metrics.horizontalAdvance(
                              QString::fromStdWString(string_of(header.fields[0]))) +
                              12
                        : 0;
            for (const ObjectRef& o : items) {
                const auto& it = static_cast<ItemObject&>(*o);
                if (c < it.sub_items.size()) {
                    w = std::max(
                        w, metrics.horizontalAdvance(QString::fromStdWString(it.sub(c).text)) + 12);
                }
            }
        }
        widths.push_back(w);
        used += w;
    }
    return widths;
}

int ListViewObject::scroll_rows() const {
    return view_widget()->verticalScrollBar()->value();
}

QRect ListViewObject::item_bounds(int index) const {
    int total = 0;
    for (int w : column_widths()) {
        total += w;
    }
    const int x = -view_widget()->horizontalScrollBar()->value();
    return QRect(x, kHeaderHeight + (index - scroll_rows()) * kRowHeight, total, kRowHeight);
}

QRect ListViewObject::sub_item_bounds(int index, std::size_t sub) const {
    const QRect row = item_bounds(index);
    if (sub == 0) {
        return row;  // sub-item 0 reports the whole row, as Windows Forms does
    }
    const std::vector<int> widths = column_widths();
    int x = row.x();
    for (std::size_t c = 0; c < sub && c < widths.size(); ++c) {
        x += widths[c];
    }
    const int w = sub < widths.size() ? widths[sub] : 0;
    return QRect(x, row.y(), w, row.height());
}

QRect ListViewObject::check_box_bounds(int index) const {
    const QRect row = item_bounds(index);
    return QRect(row.x() + 3, row.y() + 2, kCheckSize, kCheckSize);
}

int ListViewObject::sub_item_at(int index, QPoint p) const {
    const QRect row = item_bounds(index);
    if (p.y() < row.top() || p.y() > row.bottom()) {
        return -1;
    }
    const ItemObject& it = item_object(index);
    const std::vector<int> widths = column_widths();
    int x = row.x();
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (p.x() >= x && p.x() < x + widths[c]) {
            return c < it.sub_items.size() ? static_cast<int>(c) : -1;
        }
        x += widths[c];
    }
    return -1;
}

int ListViewObject::item_at(QPoint p) const {
    if (p.y() < kHeaderHeight) {
        return -1;
    }
    const int index = (p.y() - kHeaderHeight) / kRowHeight + scroll_rows();
    if (index >= static_cast<int>(items.size()) || !item_bounds(index).contains(p)) {
        return -1;
    }
    return index;
}

void ListViewObject::changed() {
    ListViewWidget* w = view_widget();
    const int visible_rows = std::max(0, (w->area()->height() - kHeaderHeight) / kRowHeight);
    w->verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(items.size()) - visible_rows));
    w->verticalScrollBar()->setPageStep(std::max(1, visible_rows));
    w->area()->update();
}

}  // namespace dotnet::forms
