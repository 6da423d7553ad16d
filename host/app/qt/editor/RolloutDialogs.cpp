#include "host/app/qt/editor/RolloutDialogs.h"

#include "host/app/qt/editor/RolloutDialogWindow.h"
#include "host/app/qt/editor/RolloutFloaterWindow.h"
#include "host/app/qt/editor/RolloutPanel.h"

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
    if (auto* dialog = qobject_cast<RolloutDialogWindow*>(window.data())) {
        dialog->CloseFromScript();
    }
}

void RolloutDialogs::PropertyChanged(Value* rollout, Value* control) {
    auto it = windows_.find(rollout);
    if (it != windows_.end()) {
        if (auto* dialog = qobject_cast<RolloutDialogWindow*>(it->second.data())) {
            dialog->Refresh(control);
        }
        return;
    }
    auto in = floaterOf_.find(rollout);
    if (in != floaterOf_.end()) {
        auto* floater = qobject_cast<RolloutFloaterWindow*>(windows_[in->second].data());
        if (RolloutPanel* panel = floater ? floater->Panel(rollout) : nullptr) {
            panel->Refresh(control);
        }
    }
}

void RolloutDialogs::FloaterOpened(Value* floater) {
    auto* window = new RolloutFloaterWindow(floater, owner_);
    windows_[floater] = window;
    window->show();
}

void RolloutDialogs::FloaterClosed(Value* floater) {
    auto it = windows_.find(floater);
    if (it == windows_.end()) {
        return;
    }
    QPointer<QDialog> window = it->second;
    windows_.erase(it);
    for (auto in = floaterOf_.begin(); in != floaterOf_.end();) {
        in = in->second == floater ? floaterOf_.erase(in) : std::next(in);
    }
    if (auto* floaterWindow = qobject_cast<RolloutFloaterWindow*>(window.data())) {
        floaterWindow->CloseFromScript();
    }
}

void RolloutDialogs::RolloutAdded(Value* floater, Value* rollout) {
    auto it = windows_.find(floater);
    if (auto* window = it == windows_.end()
                           ? nullptr
                           : qobject_cast<RolloutFloaterWindow*>(it->second.data())) {
        window->AddRollout(rollout);
        floaterOf_[rollout] = floater;
    }
}

void RolloutDialogs::RolloutRemoved(Value* floater, Value* rollout) {
    auto it = windows_.find(floater);
    if (auto* window = it == windows_.end()
                           ? nullptr
                           : qobject_cast<RolloutFloaterWindow*>(it->second.data())) {
        window->RemoveRollout(rollout);
    }
    floaterOf_.erase(rollout);
}
