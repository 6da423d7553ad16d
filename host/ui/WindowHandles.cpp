#include "host/ui/WindowHandles.h"

#include <QObject>
#include <unordered_set>

namespace {

// Only the interface thread makes and destroys windows, so no lock is needed.
std::unordered_set<QWidget*>& LiveWindows() {
    static std::unordered_set<QWidget*> windows;
    return windows;
}

}  // namespace

HWND HandleOf(QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    if (LiveWindows().insert(widget).second) {
        QObject::connect(widget, &QObject::destroyed, [widget] { LiveWindows().erase(widget); });
    }
    return reinterpret_cast<HWND>(widget);
}

QWidget* WidgetOf(HWND handle) {
    auto* widget = reinterpret_cast<QWidget*>(handle);
    return LiveWindows().count(widget) != 0 ? widget : nullptr;
}
