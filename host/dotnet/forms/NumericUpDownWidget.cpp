#include "host/dotnet/forms/NumericUpDownWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

namespace dotnet::forms {

NumericUpDownWidget::NumericUpDownWidget() {
    // The wheel steps a spin box that has the focus; it does not give it the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void NumericUpDownWidget::stepBy(int steps) {
    for (int i = 0; i < std::abs(steps) && on_step; ++i) {
        on_step(steps > 0 ? 1 : -1);
    }
}

void NumericUpDownWidget::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter takes the typed text; the key goes on to the form, as it does in Windows
            // Forms (a form's AcceptButton would take it).
            if (on_enter) {
                on_enter();
            }
            e->ignore();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // UpDownBase.InterceptArrowKeys: the Up and Down keys step by the increment.
            if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                stepBy(e->key() == Qt::Key_Up ? 1 : -1);
                e->accept();
            } else {
                e->ignore();
            }
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            e->ignore();  // Windows Forms' spin box steps on the arrow keys only
            return;
        default:
            QAbstractSpinBox::keyPressEvent(e);
    }
}

void NumericUpDownWidget::wheelEvent(QWheelEvent* e) {
    // UpDownBase.OnMouseWheel: a spin box with the focus steps up or down once per line the
    // wheel scrolls (SystemInformation.MouseWheelScrollLines, three a notch by default; Qt's
    // wheelScrollLines is the same setting).
    if (!edit()->hasFocus()) {
        e->ignore();
        return;
    }
    e->accept();
    const int lines = QApplication::wheelScrollLines();
    if (lines <= 0) {
        return;
    }
    wheel_delta += e->angleDelta().y();
    const int steps = wheel_delta * lines / QWheelEvent::DefaultDeltasPerStep;
    wheel_delta -= steps * QWheelEvent::DefaultDeltasPerStep / lines;
    stepBy(steps);
}

}  // namespace dotnet::forms
