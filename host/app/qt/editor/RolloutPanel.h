// One rollout's controls as Qt widgets (the host's custom controls where it has them) at the
// places the automatic layout gave them. Input on a widget sets the control's script value
// and runs its handler; Refresh shows what a script set. Dialogs and floaters hold panels.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "standin/ScriptRollouts.h"

class QLabel;
class QTimer;

// Runs script code started by the person's input; an error is reported as the host reports a
// handler's error (a message over the editor), and the window goes on.
void RunRolloutHandler(const std::function<void()>& run);

class RolloutPanel : public QWidget {
    Q_OBJECT
public:
    RolloutPanel(Value* rollout, QWidget* parent);

    Value* Rollout() const { return rollout_; }
    // Shows the script's values of `control` again; null: the rollout's size.
    void Refresh(Value* control);

private:
    struct Entry {
        Value* control;
        QString type;
        QString name;
        QWidget* widget;
        QLabel* caption = nullptr;  // the label beside a spinner or edit field
        QTimer* timer = nullptr;
        QRect box;  // where the layout put it
    };
    void Build();
    Entry Make(const RolloutControlView& view);
    void Apply(Entry& e);
    void FitText(const Entry& e);
    // Sets a property of the control as the script sees it, then runs its handler of `event`.
    void Input(const Entry& e, const wchar_t* property, Value* value, const wchar_t* event,
               std::vector<Value*> args);
    void Fire(const Entry& e, const wchar_t* event, std::vector<Value*> args);

    Value* rollout_;
    std::vector<Entry> entries_;
    bool fromScript_ = false;  // the widgets change because the script said so
};
