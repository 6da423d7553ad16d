// The dialogs scripts open with createDialog, and their rollout floaters, as windows over the
// editor: each rollout's
// controls as the host's controls (push buttons, spinners, edit fields, lists, ...) at the
// places the automatic layout gave them. A click, a typed text or a picked row sets the
// control's value and runs the script's handler, as in the host; a script setting a property
// shows at once.
#pragma once

#include <QPointer>
#include <map>

#include "standin/ScriptRollouts.h"

class QDialog;
class QWidget;
class RolloutFloaterWindow;

class RolloutDialogs : public RolloutDisplay {
public:
    // Shows dialogs over `owner` from now on.
    explicit RolloutDialogs(QWidget* owner);
    // Closes the dialogs still open (running their `close` handlers) and gives the display back.
    ~RolloutDialogs() override;
    RolloutDialogs(const RolloutDialogs&) = delete;
    RolloutDialogs& operator=(const RolloutDialogs&) = delete;

    // The window of an open dialog or floater, found by its title; null when none is open.
    QDialog* Find(const QString& title) const;

    void DialogOpened(Value* rollout) override;
    void DialogClosed(Value* rollout) override;
    void PropertyChanged(Value* rollout, Value* control) override;
    void FloaterOpened(Value* floater) override;
    void FloaterClosed(Value* floater) override;
    void RolloutAdded(Value* floater, Value* rollout) override;
    void RolloutRemoved(Value* floater, Value* rollout) override;

private:
    QWidget* owner_;
    RolloutDisplay* before_;
    std::map<Value*, QPointer<QDialog>> windows_;  // dialogs and floaters
    std::map<Value*, Value*> floaterOf_;           // a rollout in a floater → the floater
};
