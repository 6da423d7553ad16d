// ContextMenuStrip's, its items' and their collection's members for scripts, and
// Control.ContextMenuStrip, which opens the menu where the user asks for a control's menu.
#include "host/dotnet/forms/ContextMenuObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kMenu = L"System.Windows.Forms.ContextMenuStrip";
const wchar_t* kItem = L"System.Windows.Forms.ToolStripItem";
const wchar_t* kMenuItem = L"System.Windows.Forms.ToolStripMenuItem";
const wchar_t* kSeparator = L"System.Windows.Forms.ToolStripSeparator";
const wchar_t* kItems = L"System.Windows.Forms.ToolStripItemCollection";
const wchar_t* I = L"System.Int32";
const wchar_t* S = L"System.String";
const wchar_t* B = L"System.Boolean";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

MenuItemObject& item(Object* o) {
    return self_as<MenuItemObject>(o, kItem);
}

ContextMenuObject& menu_of(Object* o) {
    return self_as<ContextMenuObject>(o, kMenu);
}

ContextMenuObject& owner_menu(Object* items) {
    return menu_of(self_as<CollectionObject>(items, kItems).owner.get());
}

std::size_t checked(int index, std::size_t count, bool may_be_end) {
    if (index < 0 || static_cast<std::size_t>(index) > count ||
        (!may_be_end && static_cast<std::size_t>(index) == count)) {
        throw NetException{
            L"Index was out of range. Must be non-negative and less than the size "
            L"of the collection.\r\nParameter name: index"};
    }
    return static_cast<std::size_t>(index);
}

ObjectRef new_menu_item(const std::wstring& text) {
    return std::make_shared<MenuItemObject>(kMenuItem, text);
}

ObjectRef new_separator() {
    auto s = std::make_shared<MenuItemObject>(kSeparator, L"");
    s->action->setSeparator(true);
    return s;
}

void define_item_types() {
    define_type(kItem, TypeKind::Class)
        .inherits(L"System.ComponentModel.Component")
        .property(
            L"Text", S, [](Object* s) -> NetValue { return item(s).action->text().toStdWString(); },
            [](Object* s, const NetValue& v) {
                item(s).action->setText(QString::fromStdWString(string_of(v)));
            })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return item(s).name; },
            [](Object* s, const NetValue& v) { item(s).name = string_of(v); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return item(s).tag; },
            [](Object* s, const NetValue& v) { item(s).tag = v; })
        .property(
            L"Enabled", B, [](Object* s) -> NetValue { return item(s).action->isEnabled(); },
            [](Object* s, const NetValue& v) { item(s).action->setEnabled(bool_of(v)); })
        .property(
            L"Visible", B, [](Object* s) -> NetValue { return item(s).action->isVisible(); },
            [](Object* s, const NetValue& v) { item(s).action->setVisible(bool_of(v)); })
        .method(L"PerformClick", {}, V,
                [](Object* s, Args) -> NetValue {
                    item(s).action->trigger();
                    return none();
                })
        .event(L"Click", L"System.EventArgs");
    define_type(kMenuItem, TypeKind::Class)
        .inherits(kItem)
        .constructor({}, [](Args) { return new_menu_item(L""); })
        .constructor({S}, [](Args a) { return new_menu_item(string_of(a[0])); })
        .property(
            L"Checked", B, [](Object* s) -> NetValue { return item(s).action->isChecked(); },
            [](Object* s, const NetValue& v) {
                QAction* a = item(s).action.get();
                a->setCheckable(true);
                a->setChecked(bool_of(v));
            })
        .property(
            L"CheckOnClick", B, [](Object* s) -> NetValue { return item(s).check_on_click; },
            [](Object* s, const NetValue& v) {
                item(s).check_on_click = bool_of(v);
                item(s).action->setCheckable(bool_of(v) || item(s).action->isChecked());
            });
    define_type(kSeparator, TypeKind::Class).inherits(kItem).constructor({}, [](Args) {
        return new_separator();
    });
}

void define_item_collection_type() {
    define_type(kItems, TypeKind::Class)
        .method(L"Add", {S}, kItem,
                [](Object* s, Args a) -> NetValue {
                    const ObjectRef i = new_menu_item(string_of(a[0]));
                    owner_menu(s).insert_item(i, owner_menu(s).items.size());
                    return i;
                })
        .method(L"Add", {kItem}, I,
                [](Object* s, Args a) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    m.insert_item(object_of(a[0]), m.items.size());
                    return static_cast<std::int32_t>(m.items.size() - 1);
                })
        .method(L"AddRange", {L"System.Windows.Forms.ToolStripItem[]"}, V,
                [](Object* s, Args a) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    for (const NetValue& i :
                         self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items) {
                        m.insert_item(object_of(i), m.items.size());
                    }
                    return none();
                })
        .method(L"Insert", {I, kItem}, V,
                [](Object* s, Args a) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    m.insert_item(object_of(a[1]), checked(int_of(a[0]), m.items.size(), true));
                    return none();
                })
        .method(L"RemoveAt", {I}, V,
                [](Object* s, Args a) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    m.remove_item(checked(int_of(a[0]), m.items.size(), false));
                    return none();
                })
        .method(L"Remove", {kItem}, V,
                [](Object* s, Args a) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    const auto at = std::find(m.items.begin(), m.items.end(), object_of(a[0]));
                    if (at != m.items.end()) {
                        m.remove_item(static_cast<std::size_t>(at - m.items.begin()));
                    }
                    return none();
                })
        .method(L"Clear", {}, V,
                [](Object* s, Args) -> NetValue {
                    ContextMenuObject& m = owner_menu(s);
                    while (!m.items.empty()) {
                        m.remove_item(m.items.size() - 1);
                    }
                    return none();
                })
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(owner_menu(s).items.size());
                  })
        .indexer(L"Item", I, kItem, [](Object* s, const NetValue& i) -> NetValue {
            ContextMenuObject& m = owner_menu(s);
            return m.items[checked(int_of(i), m.items.size(), false)];
        });
}

// Control.ContextMenuStrip: kept with the control's other members (which keeps the menu while
// the control lives); the first one set makes the widget ask for its menu.
void define_control_menu_property() {
    const std::wstring key = L"ContextMenuStrip";
    define_type(L"System.Windows.Forms.Control", TypeKind::Class)
        .property(
            L"ContextMenuStrip", kMenu,
            [key](Object* s) -> NetValue {
                const auto& kept = control(s).kept_members;
                const auto it = kept.find(key);
                return it != kept.end() ? it->second : NetValue(ObjectRef());
            },
            [key](Object* s, const NetValue& v) {
                ControlObject& c = control(s);
                if (!is_null(v)) {
                    menu_of(object_of(v).get());  // refuses anything but a menu
                }
                c.kept_members[key] = v;
                QWidget* w = c.widget();
                if (w == nullptr || w->contextMenuPolicy() == Qt::CustomContextMenu) {
                    return;
                }
                w->setContextMenuPolicy(Qt::CustomContextMenu);
                const std::weak_ptr<Object> owner = c.weak_from_this();
                QObject::connect(
                    w, &QWidget::customContextMenuRequested, c.qt_guard(),
                    [owner, key, w](const QPoint& at) {
                        const ObjectRef o = owner.lock();
                        if (!o) {
                            return;
                        }
                        const auto& kept = control(o.get()).kept_members;
                        const auto it = kept.find(key);
                        if (it != kept.end() && !is_null(it->second)) {
                            menu_of(object_of(it->second).get()).open_at(w->mapToGlobal(at));
                        }
                    });
            });
}

}  // namespace

void define_context_menu_types() {
    define_item_types();
    define_item_collection_type();
    define_type(kMenu, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<ContextMenuObject>(); })
        .property(L"Items", kItems,
                  [](Object* s) -> NetValue {
                      return std::static_pointer_cast<Object>(
                          std::make_shared<CollectionObject>(kItems, s->shared_from_this()));
                  })
        .method(L"Show", {L"System.Windows.Forms.Control", L"System.Drawing.Point"}, V,
                [](Object* s, Args a) -> NetValue {
                    QWidget* w = control(object_of(a[0]).get()).widget();
                    const auto& p =
                        self_as<RecordObject>(object_of(a[1]).get(), L"System.Drawing.Point");
                    const QPoint at(int_of(p.fields[0]), int_of(p.fields[1]));
                    menu_of(s).open_at(w != nullptr ? w->mapToGlobal(at) : at);
                    return none();
                })
        .method(L"Close", {}, V,
                [](Object* s, Args) -> NetValue {
                    if (QMenu* m = menu_of(s).menu()) {
                        m->close();
                    }
                    return none();
                })
        .event(L"Opening", L"System.ComponentModel.CancelEventArgs");
    define_control_menu_property();
}

}  // namespace dotnet::forms
