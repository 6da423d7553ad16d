#include "host/dotnet/forms/ContextMenuObject.h"

namespace dotnet::forms {

MenuItemObject::MenuItemObject(const wchar_t* type_name, std::wstring text)
    : Object(type_named(type_name)),
      action(std::make_unique<QAction>(QString::fromStdWString(text))) {
    QObject::connect(action.get(), &QAction::triggered, action.get(), [this] {
        if (check_on_click) {
            action->setCheckable(true);
        }
        // The handlers may drop the last reference to the item.
        const ObjectRef keep = shared_from_this();
        raise_event(*this, L"Click", make_event_args());
    });
}

void MenuItemObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    if (const ObjectRef o = object_of(tag)) {
        visit(o);
    }
}

ContextMenuObject::ContextMenuObject()
    : ControlObject(type_named(L"System.Windows.Forms.ContextMenuStrip"), new QMenu) {}

void ContextMenuObject::insert_item(const ObjectRef& item, std::size_t at) {
    auto& i = self_as<MenuItemObject>(item.get(), L"System.Windows.Forms.ToolStripItem");
    QAction* before =
        at < items.size() ? static_cast<MenuItemObject&>(*items[at]).action.get() : nullptr;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
    if (menu() != nullptr) {
        menu()->insertAction(before, i.action.get());
    }
}

void ContextMenuObject::remove_item(std::size_t at) {
    if (menu() != nullptr) {
        menu()->removeAction(static_cast<MenuItemObject&>(*items[at]).action.get());
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
}

void ContextMenuObject::open_at(QPoint global) {
    const ObjectRef args = make_cancel_event_args(false);
    raise_event(*this, L"Opening", args);
    const auto& cancel = static_cast<RecordObject&>(*args).fields[0];
    if (menu() != nullptr && !bool_of(cancel)) {
        menu()->popup(global);
    }
}

void ContextMenuObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const ObjectRef& i : items) {
        visit(i);
    }
}

}  // namespace dotnet::forms
