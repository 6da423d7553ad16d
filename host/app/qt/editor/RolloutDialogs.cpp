#include "host/app/qt/editor/RolloutDialogs.h"

#include "host/app/qt/editor/RolloutDialogWindow.h"

RolloutDialogs::RolloutDialogs(QWidget* owner)
    : owner_(owner), before_(set_rollout_display(this)) {}

RolloutDialogs::~RolloutDialogs() {
    // Closing a window closes its dialog, which removes it from windows_ through DialogClosed.
    while (!windows_.empty()) {
        Value* rollout = windows_.begin()->first;
        if (QPointer<QDialog> w = windows_.begin()->second) {
            w->close();
        }
        windows_.erase(rollout);
    }
    set_rollout_display(before_);
}

QDialog* RolloutDialogs::Find(const QString& title) const {
    for (const auto& [rollout, window] : windows_) {
        if (window && window->windowTitle() == title) {
            return window;
        }
    }
    return nullptr;
}

void RolloutDialogs::DialogOpened(Value* rollout) {
    auto* window = new RolloutDialogWindow(rollout, owner_);
    windows_[rollout] = window;
    window->show();
}

void RolloutDialogs::DialogClosed(Value* rollout) {
    auto it = windows_.find(rollout);
    if (it == windows_.end()) {
        return;
    }
    QPointer<QDialog> window = it->second;
    windows_.erase(it);
    if (window) {
        static_cast<RolloutDialogWindow*>(window.data())->CloseFromScript();
    }
}

void RolloutDialogs::PropertyChanged(Value* rollout, Value* control) {
    auto it = windows_.find(rollout);
    if (it != windows_.end() && it->second) {
        static_cast<RolloutDialogWindow*>(it->second.data())->Refresh(control);
    }
}
