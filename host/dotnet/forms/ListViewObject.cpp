#include "host/dotnet/forms/ListViewObject.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kListView = L"System.Windows.Forms.ListView";
const wchar_t* kItem = L"System.Windows.Forms.ListViewItem";
const wchar_t* kSubItem = L"System.Windows.Forms.ListViewItem+ListViewSubItem";
const wchar_t* kHeader = L"System.Windows.Forms.ColumnHeader";
const wchar_t* kSubItems = L"System.Windows.Forms.ListViewItem+ListViewSubItemCollection";
const wchar_t* kSelected = L"System.Windows.Forms.ListView+SelectedIndexCollection";
const wchar_t* kColumns = L"System.Windows.Forms.ListView+ColumnHeaderCollection";
const wchar_t* kItems = L"System.Windows.Forms.ListView+ListViewItemCollection";

class ListViewWidget : public QAbstractScrollArea {
public:
    ListViewObject* owner = nullptr;

    ListViewWidget() {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setFocusProxy(this);
        viewport()->setMouseTracking(true);
    }
    QWidget* area() const { return viewport(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        if (owner) {
            owner->changed();
        }
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
};

ListViewWidget* view_of(const ListViewObject* o) {
    return static_cast<ListViewWidget*>(o->widget());
}

ListViewObject& list(Object* o) {
    return self_as<ListViewObject>(o, kListView);
}

ItemObject& item(Object* o) {
    return self_as<ItemObject>(o, kItem);
}

SubItemObject& sub_item(Object* o) {
    return self_as<SubItemObject>(o, kSubItem);
}

ObjectRef new_sub_item(ItemObject& owner, const std::wstring& text) {
    auto s = std::make_shared<SubItemObject>();
    s->text = text;
    s->item = owner.weak_from_this();
    return s;
}

ObjectRef new_item(const std::wstring& text) {
    auto i = std::make_shared<ItemObject>();
    i->sub_items.push_back(new_sub_item(*i, text));
    return i;
}

NetValue rect_value(const QRect& r) {
    return make_record(L"System.Drawing.Rectangle", {r.x(), r.y(), r.width(), r.height()});
}

NetValue none() {
    return std::monostate{};
}

void ListViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    if (!owner) {
        return;
    }
    const std::vector<int> widths = owner->column_widths();
    const int first = owner->scroll_rows();
    const int last = std::min(
        static_cast<int>(owner->items.size()),
        first +
            (viewport()->height() - ListViewObject::kHeaderHeight) / ListViewObject::kRowHeight +
            2);
    for (int i = first; i < last; ++i) {
        const QRect row = owner->item_bounds(i);
        const bool is_selected =
            std::binary_search(owner->selected.begin(), owner->selected.end(), i);
        if (is_selected) {
            p.fillRect(owner->full_row_select ? row
                                              : owner->sub_item_bounds(i, 0).intersected(
                                                    QRect(0, row.y(), widths[0], row.height())),
                       pal.color(QPalette::Highlight));
        }
        const ItemObject& it = static_cast<ItemObject&>(*owner->items[static_cast<std::size_t>(i)]);
        p.setPen(pal.color(is_selected ? QPalette::HighlightedText : QPalette::Text));
        for (std::size_t c = 0; c < widths.size() && c < it.sub_items.size(); ++c) {
            QRect cell = owner->sub_item_bounds(i, c);
            if (c == 0) {
                cell.setWidth(widths[0]);
                if (owner->check_boxes) {
                    const QRect box(cell.x() + 3, cell.y() + 2, ListViewObject::kCheckSize,
                                    ListViewObject::kCheckSize);
                    p.drawRect(box.adjusted(0, 0, -1, -1));
                    if (it.checked) {
                        p.drawLine(box.left() + 3, box.center().y(), box.center().x(),
                                   box.bottom() - 3);
                        p.drawLine(box.center().x(), box.bottom() - 3, box.right() - 3,
                                   box.top() + 3);
                    }
                    cell.setLeft(box.right() + 4);
                }
            }
            p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdWString(it.sub(c).text));
        }
        if (owner->grid_lines) {
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
    }
    // Header and column separators.
    p.fillRect(0, 0, viewport()->width(), ListViewObject::kHeaderHeight,
               pal.color(QPalette::Button));
    int x = -horizontalScrollBar()->value();
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const auto& header = static_cast<RecordObject&>(*owner->column_headers[c]);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(QRect(x + 6, 0, widths[c] - 8, ListViewObject::kHeaderHeight),
                   Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdWString(string_of(header.fields[0])));
        x += widths[c];
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(x - 1, 0, x - 1,
                   owner->grid_lines ? viewport()->height() : ListViewObject::kHeaderHeight);
    }
}

void ListViewWidget::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (!owner) {
        return;
    }
    const QPoint at = e->position().toPoint();
    const int index = owner->item_at(at);
    if (index < 0) {
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            owner->selected.clear();
        }
        viewport()->update();
        return;
    }
    ItemObject& it = static_cast<ItemObject&>(*owner->items[static_cast<std::size_t>(index)]);
    const QRect row = owner->item_bounds(index);
    const QRect box(row.x() + 3, row.y() + 2, ListViewObject::kCheckSize,
                    ListViewObject::kCheckSize);
    if (owner->check_boxes && e->button() == Qt::LeftButton && box.contains(at)) {
        // The check box toggles while the button is down; the selection stays.
        owner->set_checked(it, !it.checked);
        return;
    }
    const bool on_text = owner->full_row_select || at.x() < owner->column_widths()[0];
    if (!on_text) {
        return;
    }
    if (owner->multi_select && (e->modifiers() & Qt::ControlModifier)) {
        auto& sel = owner->selected;
        const auto pos = std::lower_bound(sel.begin(), sel.end(), index);
        if (pos != sel.end() && *pos == index) {
            sel.erase(pos);
        } else {
            sel.insert(pos, index);
        }
        owner->focused = index;
    } else if (owner->multi_select && (e->modifiers() & Qt::ShiftModifier) && owner->focused >= 0) {
        owner->selected.clear();
        for (int i = std::min(index, owner->focused); i <= std::max(index, owner->focused); ++i) {
            owner->selected.push_back(i);
        }
    } else {
        owner->select_only(index);
    }
    viewport()->update();
}

void ListViewWidget::keyPressEvent(QKeyEvent* e) {
    if (!owner || owner->items.empty()) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    const int count = static_cast<int>(owner->items.size());
    if (e->key() == Qt::Key_Space && owner->check_boxes && owner->focused >= 0) {
        // Space toggles the check boxes of the selected items (or the focused one).
        std::vector<int> targets = owner->selected;
        if (targets.empty()) {
            targets.push_back(owner->focused);
        }
        const bool value =
            !static_cast<ItemObject&>(*owner->items[static_cast<std::size_t>(owner->focused)])
                 .checked;
        for (int i : targets) {
            owner->set_checked(static_cast<ItemObject&>(*owner->items[static_cast<std::size_t>(i)]),
                               value);
        }
    } else if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) {
        const int next =
            std::clamp(owner->focused + (e->key() == Qt::Key_Down ? 1 : -1), 0, count - 1);
        owner->select_only(next);
    } else {
        QAbstractScrollArea::keyPressEvent(e);
    }
    viewport()->update();
}

// The collections of a list view and of an item.
class ListPart : public Object {
public:
    ListPart(const wchar_t* type_name, ObjectRef o)
        : Object(type_named(type_name)), owner(std::move(o)) {}
    ObjectRef owner;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit(owner);
    }
};

ObjectRef part(const wchar_t* type_name, Object* owner) {
    return std::make_shared<ListPart>(type_name, owner->shared_from_this());
}

Object* part_owner(Object* o) {
    return self_as<ListPart>(o, L"collection").owner.get();
}

const NetValue& checked_index(const std::vector<ObjectRef>& v, const NetValue& i, NetValue& out) {
    const std::int32_t at = int_of(i);
    if (at < 0 || static_cast<std::size_t>(at) >= v.size()) {
        throw NetException{L"InvalidArgument=Value of '" + std::to_wstring(at) +
                           L"' is not valid for 'index'."};
    }
    out = v[static_cast<std::size_t>(at)];
    return out;
}

}  // namespace

SubItemObject::SubItemObject() : Object(type_named(kSubItem)) {}

void SubItemObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
}

ItemObject::ItemObject() : Object(type_named(kItem)) {}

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

ListViewObject::ListViewObject() : ControlObject(type_named(kListView), new ListViewWidget) {
    view_of(this)->owner = this;
    widget()->resize(121, 97);
    watch_input();
}

ListViewObject::~ListViewObject() {
    if (ListViewWidget* w = view_of(this)) {
        w->owner = nullptr;
    }
    for (const ObjectRef& o : items) {
        static_cast<ItemObject&>(*o).list = nullptr;  // items may outlive the list
    }
}

QWidget* ListViewObject::input_widget() const {
    return view_of(this)->area();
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

void ListViewObject::add_item(const ObjectRef& o) {
    ItemObject& it = item(o.get());
    if (it.list) {
        throw NetException{L"Cannot add or insert the item '" + it.sub(0).text +
                           L"' in more than one place. You must first remove it from its "
                           L"current location or clone it."};
    }
    it.list = this;
    items.push_back(o);
    changed();
}

void ListViewObject::clear_items() {
    for (const ObjectRef& o : items) {
        static_cast<ItemObject&>(*o).list = nullptr;
    }
    items.clear();
    selected.clear();
    focused = -1;
    changed();
}

void ListViewObject::remove_item(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        throw NetException{L"InvalidArgument=Value of '" + std::to_wstring(index) +
                           L"' is not valid for 'index'."};
    }
    static_cast<ItemObject&>(*items[static_cast<std::size_t>(index)]).list = nullptr;
    items.erase(items.begin() + index);
    std::vector<int> kept;
    for (int s : selected) {
        if (s != index) {
            kept.push_back(s > index ? s - 1 : s);
        }
    }
    selected = kept;
    focused = std::min(focused, static_cast<int>(items.size()) - 1);
    changed();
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
    view_of(this)->area()->update();
    return it.checked;
}

void ListViewObject::select_only(int index) {
    selected.assign(1, index);
    focused = index;
    view_of(this)->area()->update();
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
                view_of(this)->area()->width() - used);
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
    return view_of(this)->verticalScrollBar()->value();
}

QRect ListViewObject::item_bounds(int index) const {
    int total = 0;
    for (int w : column_widths()) {
        total += w;
    }
    const int x = -view_of(this)->horizontalScrollBar()->value();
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

int ListViewObject::sub_item_at(int index, QPoint p) const {
    const QRect row = item_bounds(index);
    if (p.y() < row.top() || p.y() > row.bottom()) {
        return -1;
    }
    const auto& it = static_cast<ItemObject&>(*items[static_cast<std::size_t>(index)]);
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
    ListViewWidget* w = view_of(this);
    const int visible_rows = std::max(0, (w->area()->height() - kHeaderHeight) / kRowHeight);
    w->verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(items.size()) - visible_rows));
    w->verticalScrollBar()->setPageStep(std::max(1, visible_rows));
    w->area()->update();
}

void define_list_view() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    const wchar_t* B = L"System.Boolean";

    define_type(kSubItem, TypeKind::Class)
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<SubItemObject>(); })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return sub_item(s).text; },
            [](Object* s, const NetValue& v) { sub_item(s).text = string_of(v); })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return sub_item(s).name; },
            [](Object* s, const NetValue& v) { sub_item(s).name = string_of(v); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return sub_item(s).tag; },
            [](Object* s, const NetValue& v) { sub_item(s).tag = v; })
        .property(L"Bounds", L"System.Drawing.Rectangle", [](Object* s) -> NetValue {
            const auto owner = sub_item(s).item.lock();
            auto* it = owner ? &item(owner.get()) : nullptr;
            if (!it || !it->list) {
                return rect_value(QRect());
            }
            for (std::size_t i = 0; i < it->sub_items.size(); ++i) {
                if (it->sub_items[i].get() == s) {
                    return rect_value(it->list->sub_item_bounds(it->index(), i));
                }
            }
            return rect_value(QRect());
        });

    define_type(kSubItems, TypeKind::Class)
        .method(L"Add", {S}, kSubItem,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    ItemObject& it = item(part_owner(s));
                    it.sub_items.push_back(new_sub_item(it, string_of(a[0])));
                    if (it.list) {
                        it.list->changed();
                    }
                    return it.sub_items.back();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(item(part_owner(s)).sub_items.size());
                  })
        .indexer(L"Item", I, kSubItem, [](Object* s, const NetValue& i) {
            NetValue out;
            return checked_index(item(part_owner(s)).sub_items, i, out);
        });

    define_type(kItem, TypeKind::Class)
        .constructor({}, [](const auto&) { return new_item(L""); })
        .constructor({S}, [](const auto& a) { return new_item(string_of(a[0])); })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return item(s).sub(0).text; },
            [](Object* s, const NetValue& v) { item(s).sub(0).text = string_of(v); })
        .property(
            L"Checked", B, [](Object* s) -> NetValue { return item(s).checked; },
            [](Object* s, const NetValue& v) {
                ItemObject& it = item(s);
                if (it.list) {
                    it.list->set_checked(it, bool_of(v));
                } else {
                    it.checked = bool_of(v);
                }
            })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return item(s).tag; },
            [](Object* s, const NetValue& v) { item(s).tag = v; })
        .property(L"Index", I, [](Object* s) -> NetValue { return item(s).index(); })
        .property(
            L"Selected", B,
            [](Object* s) -> NetValue {
                ItemObject& it = item(s);
                return it.list && std::binary_search(it.list->selected.begin(),
                                                     it.list->selected.end(), it.index());
            },
            [](Object* s, const NetValue& v) {
                ItemObject& it = item(s);
                if (!it.list) {
                    return;
                }
                auto& sel = it.list->selected;
                const int i = it.index();
                sel.erase(std::remove(sel.begin(), sel.end(), i), sel.end());
                if (bool_of(v)) {
                    sel.insert(std::lower_bound(sel.begin(), sel.end(), i), i);
                }
                it.list->changed();
            })
        .property(L"SubItems", kSubItems, [](Object* s) -> NetValue { return part(kSubItems, s); })
        .property(L"Bounds", L"System.Drawing.Rectangle",
                  [](Object* s) -> NetValue {
                      ItemObject& it = item(s);
                      return rect_value(it.list ? it.list->item_bounds(it.index()) : QRect());
                  })
        .method(L"GetSubItemAt", {I, I}, kSubItem,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    ItemObject& it = item(s);
                    if (!it.list) {
                        return ObjectRef{};
                    }
                    const int sub =
                        it.list->sub_item_at(it.index(), QPoint(int_of(a[0]), int_of(a[1])));
                    return sub < 0 ? ObjectRef{} : it.sub_items[static_cast<std::size_t>(sub)];
                });

    define_type(kHeader, TypeKind::Class)
        .constructor(
            {},
            [](const auto&) {
                return make_record(L"System.Windows.Forms.ColumnHeader", {std::wstring(), 60});
            })
        .property(
            L"Text", S,
            [](Object* s) { return self_as<RecordObject>(s, L"ColumnHeader").fields[0]; },
            [](Object* s, const NetValue& v) {
                self_as<RecordObject>(s, L"ColumnHeader").fields[0] = v;
            })
        .property(
            L"Width", I,
            [](Object* s) { return self_as<RecordObject>(s, L"ColumnHeader").fields[1]; },
            [](Object* s, const NetValue& v) {
                self_as<RecordObject>(s, L"ColumnHeader").fields[1] = v;
            });

    auto add_column = [](Object* s, const std::wstring& text, std::int32_t width) -> NetValue {
        ListViewObject& lv = list(part_owner(s));
        lv.column_headers.push_back(
            make_record(L"System.Windows.Forms.ColumnHeader", {text, width}));
        lv.changed();
        return lv.column_headers.back();
    };
    define_type(kColumns, TypeKind::Class)
        .method(L"Add", {S, I}, kHeader,
                [add_column](Object* s, const std::vector<NetValue>& a) {
                    return add_column(s, string_of(a[0]), int_of(a[1]));
                })
        .method(L"Add", {S}, kHeader,
                [add_column](Object* s, const std::vector<NetValue>& a) {
                    return add_column(s, string_of(a[0]), 60);
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    list(part_owner(s)).column_headers.clear();
                    list(part_owner(s)).changed();
                    return none();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(list(part_owner(s)).column_headers.size());
                  })
        .indexer(L"Item", I, kHeader, [](Object* s, const NetValue& i) {
            NetValue out;
            return checked_index(list(part_owner(s)).column_headers, i, out);
        });

    define_type(kItems, TypeKind::Class)
        .method(L"Add", {kItem}, kItem,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    list(part_owner(s)).add_item(object_of(a[0]));
                    return a[0];
                })
        .method(L"Add", {S}, kItem,
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    const ObjectRef it = new_item(string_of(a[0]));
                    list(part_owner(s)).add_item(it);
                    return it;
                })
        .method(L"AddRange", {L"System.Windows.Forms.ListViewItem[]"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    for (const NetValue& v :
                         self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items) {
                        list(part_owner(s)).add_item(object_of(v));
                    }
                    return none();
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    list(part_owner(s)).clear_items();
                    return none();
                })
        .method(L"RemoveAt", {I}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    list(part_owner(s)).remove_item(int_of(a[0]));
                    return none();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(list(part_owner(s)).items.size());
                  })
        .indexer(L"Item", I, kItem, [](Object* s, const NetValue& i) {
            NetValue out;
            return checked_index(list(part_owner(s)).items, i, out);
        });

    define_type(kSelected, TypeKind::Class)
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(list(part_owner(s)).selected.size());
                  })
        .indexer(L"Item", I, I,
                 [](Object* s, const NetValue& i) -> NetValue {
                     const auto& sel = list(part_owner(s)).selected;
                     const std::int32_t at = int_of(i);
                     if (at < 0 || static_cast<std::size_t>(at) >= sel.size()) {
                         throw NetException{L"InvalidArgument=Value of '" + std::to_wstring(at) +
                                            L"' is not valid for 'index'."};
                     }
                     return sel[static_cast<std::size_t>(at)];
                 })
        .method(
            L"CopyTo", {L"System.Array", I}, L"System.Void",
            [](Object* s, const std::vector<NetValue>& a) {
                const auto& sel = list(part_owner(s)).selected;
                auto& to = self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array");
                const std::int32_t start = int_of(a[1]);
                if (start < 0 || sel.size() + static_cast<std::size_t>(start) > to.items.size()) {
                    throw NetException{L"Destination array was not long enough."};
                }
                for (std::size_t i = 0; i < sel.size(); ++i) {
                    to.items[static_cast<std::size_t>(start) + i] =
                        static_cast<std::int32_t>(sel[i]);
                }
                return none();
            })
        .method(L"Contains", {I}, B, [](Object* s, const std::vector<NetValue>& a) -> NetValue {
            const auto& sel = list(part_owner(s)).selected;
            return std::binary_search(sel.begin(), sel.end(), int_of(a[0]));
        });

    auto flag = [](bool ListViewObject::*field) {
        return std::pair<Getter, Setter>{[field](Object* s) -> NetValue { return list(s).*field; },
                                         [field](Object* s, const NetValue& v) {
                                             list(s).*field = bool_of(v);
                                             list(s).changed();
                                         }};
    };
    const auto checks = flag(&ListViewObject::check_boxes);
    const auto full_row = flag(&ListViewObject::full_row_select);
    const auto grid = flag(&ListViewObject::grid_lines);
    const auto multi = flag(&ListViewObject::multi_select);
    define_type(kListView, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<ListViewObject>(); })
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
        .event(L"ItemCheck", L"System.Windows.Forms.ItemCheckEventArgs");
}

}  // namespace dotnet::forms
