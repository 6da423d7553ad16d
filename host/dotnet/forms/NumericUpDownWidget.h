// The spin box of a System.Windows.Forms.NumericUpDown: its arrows, the Up and Down keys and the
// mouse wheel step the control's value through on_step, Enter in the text box calls on_enter;
// the text box is the control's.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <functional>

namespace dotnet::forms {

class NumericUpDownWidget : public QAbstractSpinBox {
public:
    NumericUpDownWidget();
    // Called once per step: 1 up, -1 down.
    std::function<void(int)> on_step;
    std::function<void()> on_enter;
    QLineEdit* edit() const { return lineEdit(); }

protected:
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Wheel turns not yet stepped, in eighths of a degree.
    int wheel_delta = 0;
};

}  // namespace dotnet::forms
