#include "host/dotnet/forms/FormsTypes.h"

#include <QGuiApplication>

namespace dotnet::forms {

namespace {

std::int64_t qt_modifier_keys() {
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    std::int64_t keys = 0;
    if (m & Qt::ShiftModifier) {
        keys |= 0x10000;
    }
    if (m & Qt::ControlModifier) {
        keys |= 0x20000;
    }
    if (m & Qt::AltModifier) {
        keys |= 0x40000;
    }
    return keys;
}

std::int64_t qt_mouse_buttons() {
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    return (b & Qt::LeftButton ? 0x100000 : 0) | (b & Qt::RightButton ? 0x200000 : 0) |
           (b & Qt::MiddleButton ? 0x400000 : 0);
}

}  // namespace

void install_forms_types() {
    static const bool installed = [] {
        install_dotnet_bridge();
        define_control_type();
        define_form_types();
        define_button_type();
        define_layout_panels();
        define_numeric_up_down();
        define_list_view();
        set_input_state_source(qt_modifier_keys, qt_mouse_buttons);
        return true;
    }();
    (void)installed;
}

}  // namespace dotnet::forms
