// The spin box of a System.Windows.Forms.NumericUpDown: its arrows and keys step the control's
// value through on_step; the text box is the control's.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <functional>

namespace dotnet::forms {

class NumericUpDownWidget : public QAbstractSpinBox {
public:
    // Called with the number of steps up (negative: down).
    std::function<void(int)> on_step;
    QLineEdit* edit() const { return lineEdit(); }

protected:
    void stepBy(int steps) override {
        if (on_step) {
            on_step(steps);
        }
    }
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace dotnet::forms
