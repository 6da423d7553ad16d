// One dialog a script opened with createDialog: the rollout's controls as Qt widgets at the
// places the automatic layout gave them. Input on a widget sets the control's script value
// and runs its handler; Refresh shows what a script set.
#pragma once

#include <QDialog>
#include <vector>

#include "standin/ScriptRollouts.h"

class QLabel;
class QTimer;

class RolloutDialogWindow : public QDialog {
    Q_OBJECT
public:
    RolloutDialogWindow(Value* rollout, QWidget* owner);

    Value* Rollout() const { return rollout_; }
    // Shows the script's values of `control` again; null: the dialog's title, place and size.
    void Refresh(Value* control);
    // The script closed the dialog (destroyDialog): the window goes without telling it again.
    void CloseFromScript();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        Value* control;
        QString type;
        QString name;
        QWidget* widget;
        QLabel* caption = nullptr;  // the label beside a spinner, edit field or colour
        QTimer* timer = nullptr;
    };
    void Build();
    Entry Make(const RolloutControlView& view);
    void Apply(Entry& e);
    // Sets a property of the control as the script sees it, then runs its handler of `event`.
    void Input(const Entry& e, const wchar_t* property, Value* value, const wchar_t* event,
               std::vector<Value*> args);
    void Fire(const Entry& e, const wchar_t* event, std::vector<Value*> args);

    Value* rollout_;
    std::vector<Entry> entries_;
    bool fromScript_ = false;  // the window changes because the script said so
    bool closed_ = false;
};
