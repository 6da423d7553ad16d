#include "host/dotnet/forms/ControlInput.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <initializer_list>
#include <utility>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

namespace {

// The Windows Forms value of a set of Qt flags: the values of the flags set, or'ed.
template <typename Flag>
std::int64_t values_of(QFlags<Flag> flags,
                       std::initializer_list<std::pair<Flag, std::int64_t>> table) {
    std::int64_t value = 0;
    for (const auto& [flag, flag_value] : table) {
        if (flags & flag) {
            value |= flag_value;
        }
    }
    return value;
}

// Turns Qt's input on a control's widget into the control's .NET events.
class InputEvents : public QObject {
public:
    InputEvents(ControlObject* c, QObject* parent, bool outer_widget)
        : QObject(parent), owner(c), outer(outer_widget) {}

    bool eventFilter(QObject*, QEvent* e) override {
        // Mouse input the inner widget leaves unhandled passes to the outer one: seen once.
        const bool mouse_event = e->type() == QEvent::MouseButtonPress ||
                                 e->type() == QEvent::MouseButtonRelease ||
                                 e->type() == QEvent::MouseMove;
        if (outer && mouse_event) {
            return false;
        }
        switch (e->type()) {
            case QEvent::MouseButtonPress:
                mouse(L"MouseDown", e);
                break;
            case QEvent::MouseButtonRelease:
                // Windows Forms' order: Click and MouseClick, then MouseUp.
                if (owner->raises_click_on_mouse()) {
                    auto* m = static_cast<QMouseEvent*>(e);
                    if (owner->input_widget()->rect().contains(m->position().toPoint())) {
                        raise(L"Click", make_event_args());
                        mouse(L"MouseClick", e);
                    }
                }
                mouse(L"MouseUp", e);
                break;
            case QEvent::MouseMove:
                mouse(L"MouseMove", e);
                break;
            case QEvent::FocusIn:
                raise(L"Enter", make_event_args());
                raise(L"GotFocus", make_event_args());
                break;
            case QEvent::FocusOut:
                focus_out(static_cast<QFocusEvent*>(e)->reason());
                break;
            case QEvent::Resize:
                owner->layout_children();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Windows Forms' order (Control.Leave): when the keyboard moves the focus, Leave,
    // Validating, Validated, then LostFocus; when the mouse or Focus() does, LostFocus first.
    // A handler that sets Validating's Cancel drops the events after it.
    void focus_out(Qt::FocusReason reason) {
        const ObjectRef keep = owner->shared_from_this();  // handlers may drop the control
        const bool by_keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (!by_keyboard) {
            lost_focus();
        }
        raise(L"Leave", make_event_args());
        const ObjectRef validating = make_cancel_event_args(false);
        raise(L"Validating", validating);
        if (bool_of(static_cast<RecordObject&>(*validating).fields[0])) {
            return;
        }
        raise(L"Validated", make_event_args());
        if (by_keyboard) {
            lost_focus();
        }
    }
    void lost_focus() {
        raise(L"LostFocus", make_event_args());
        if (!owner->is_disposed()) {
            owner->focus_lost();
        }
    }
    void raise(const wchar_t* event, const ObjectRef& args) {
        if (!owner->is_disposed()) {
            raise_event(*owner, event, args);
        }
    }
    void mouse(const wchar_t* event, QEvent* e) {
        auto* m = static_cast<QMouseEvent*>(e);
        // MouseMove reports the buttons held; the others the button that changed.
        const bool move = e->type() == QEvent::MouseMove;
        const std::int64_t button =
            mouse_buttons_value(move ? m->buttons() : Qt::MouseButtons(m->button()));
        const QPoint p = owner->input_widget()->mapTo(owner->widget(), m->position().toPoint());
        raise(event, make_mouse_event_args(button, move ? 0 : 1, p.x(), p.y(), 0));
    }

    ControlObject* owner;
    bool outer;
};

}  // namespace

std::int64_t mouse_buttons_value(Qt::MouseButtons buttons) {
    return values_of(buttons, {{Qt::LeftButton, MouseButtons::kLeft},
                               {Qt::RightButton, MouseButtons::kRight},
                               {Qt::MiddleButton, MouseButtons::kMiddle}});
}

std::int64_t modifier_keys_value(Qt::KeyboardModifiers modifiers) {
    return values_of(modifiers, {{Qt::ShiftModifier, Keys::kShift},
                                 {Qt::ControlModifier, Keys::kControl},
                                 {Qt::AltModifier, Keys::kAlt}});
}

void watch_control_input(ControlObject& control) {
    QWidget* input = control.input_widget();
    input->installEventFilter(new InputEvents(&control, control.qt_guard(), false));
    if (input != control.widget()) {
        // Resizes and focus may reach the control itself (the inner widget's focus proxy);
        // its mouse input arrives through the inner widget.
        control.widget()->installEventFilter(new InputEvents(&control, control.qt_guard(), true));
    }
    input->setMouseTracking(true);
}

}  // namespace dotnet::forms
