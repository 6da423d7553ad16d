// The Windows Forms controls of the .NET bridge, as Qt widgets.
#pragma once

#include "host/dotnet/forms/ControlObject.h"
#include "host/dotnet/forms/FormObject.h"

namespace dotnet::forms {

void define_button_type();
void define_layout_panels();
void define_numeric_up_down();
void define_list_view();

// Installs the bridge and registers the controls (once); needs a QApplication. The keyboard
// and mouse state scripts read (Control.ModifierKeys, Control.MouseButtons) then follow Qt's,
// on top of any state set with set_modifier_keys and set_mouse_buttons.
void install_forms_types();

}  // namespace dotnet::forms
