// System.Windows.Forms.ContextMenuStrip over a Qt menu, with its items: ToolStripMenuItem (a Qt
// action, its Click raised when chosen) and ToolStripSeparator. A control's ContextMenuStrip
// opens where the user asks for the control's context menu, after its Opening event.
#pragma once

#include <QAction>
#include <QMenu>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class MenuItemObject : public Object {
public:
    MenuItemObject(const wchar_t* type_name, std::wstring text);
    std::unique_ptr<QAction> action;
    NetValue tag;
    std::wstring name;
    bool check_on_click = false;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

class ContextMenuObject : public ControlObject {
public:
    ContextMenuObject();
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
    std::vector<ObjectRef> items;
    void insert_item(const ObjectRef& item, std::size_t at);
    void remove_item(std::size_t at);
    // Raises Opening; unless a handler cancels, shows the menu at `global` (screen pixels).
    void open_at(QPoint global);
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

}  // namespace dotnet::forms
