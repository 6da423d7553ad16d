// The Windows Forms controls of the .NET bridge, as Qt widgets.
#pragma once

#include "ControlObject.h"
#include "FormObject.h"

namespace dotnet::forms {

void define_button_type();
void define_layout_panels();
void define_numeric_up_down();
void define_list_view();

// Installs the bridge and registers the controls (once); needs a QApplication. The keyboard
// state scripts read (Control.ModifierKeys) then follows Qt's, on top of any state set with
// set_modifier_keys.
void install_forms_types();

}  // namespace dotnet::forms
