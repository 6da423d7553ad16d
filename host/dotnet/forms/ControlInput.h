// Qt's keyboard and mouse input on a control's widgets, as Windows Forms values and as the
// control's .NET events. Every value comes from host/dotnet/InputValues.h, as the bridge's
// enumerations do.
#pragma once

#include <QtCore/qnamespace.h>
#include <cstdint>

namespace dotnet::forms {

class ControlObject;

// The MouseButtons value of Qt's buttons: left, right and middle; other buttons add nothing.
std::int64_t mouse_buttons_value(Qt::MouseButtons buttons);
// The modifier part of a Keys value for Qt's modifiers: Shift, Control and Alt.
std::int64_t modifier_keys_value(Qt::KeyboardModifiers modifiers);

// Raises the control's mouse and focus events from Qt's input on its input widget (and its
// outer widget, where that differs), and lays its children out when it is resized. The event
// filters live as long as the control's Qt guard.
void watch_control_input(ControlObject& control);

}  // namespace dotnet::forms
