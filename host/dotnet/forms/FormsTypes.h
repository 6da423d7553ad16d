// The Windows Forms controls of the .NET bridge, as Qt widgets. Each control has its .NET object
// (<Control>Object.h and .cpp), the registration of its types for scripts (<Control>Type.cpp)
// and, where it has a Qt widget class of its own, that widget (<Control>Widget.h and .cpp).
#pragma once

#include "host/dotnet/forms/ControlObject.h"
#include "host/dotnet/forms/FormObject.h"

namespace dotnet::forms {

// The registrations of the controls' types, in the order install_forms_types makes them.
void define_control_type();
void define_form_types();
void define_button_type();
void define_table_layout_panel_types();
void define_flow_layout_panel_type();
void define_numeric_up_down_type();
void define_list_view_types();
void define_text_control_types();
void define_combo_box_type();
void define_container_types();
void define_application_type();
// System.Drawing's painting types: images, Graphics, pens, brushes and the theme's colours.
void define_image_types();
void define_graphics_types();
void define_system_colors_type();
// Both timers, System.Windows.Forms.Timer and System.Timers.Timer.
void define_timer_types();
// RadioButton, ProgressBar, TrackBar; the clipboard and the mouse pointer.
void define_range_control_types();
void define_clipboard_and_cursor_types();
// TreeView with its nodes.
void define_tree_view_types();
// DataGridView with its columns, rows and cells.
void define_data_grid_view_types();
// ContextMenuStrip with its items (and Control.ContextMenuStrip), and ToolTip.
void define_context_menu_types();
void define_tool_tip_type();
// Members kept for scripts to read back, added to the types above.
void define_kept_properties();

// A collection of a control or of a list item (Controls, ColumnStyles, Items, SubItems, ...): a
// view of lists its owner holds, which keeps the owner alive while a script holds it.
class CollectionObject : public Object {
public:
    CollectionObject(const wchar_t* type_name, ObjectRef collection_owner)
        : CollectionObject(type_named(type_name), std::move(collection_owner)) {}
    CollectionObject(const Type& type, ObjectRef collection_owner)
        : Object(type), owner(std::move(collection_owner)) {}
    ObjectRef owner;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit(owner);
    }
};

// Control.Controls of `owner`; `collection_type` names the collection's type (layout panels
// have collections with more Add overloads).
ObjectRef make_control_collection(const ObjectRef& owner, const wchar_t* collection_type);
// The control whose Controls collection `o` is.
ControlObject& collection_owner(Object* o);

// What a System.Void member returns.
inline NetValue none() {
    return std::monostate{};
}

// Installs the bridge and registers the controls (once); needs a QApplication. The keyboard
// and mouse state scripts read (Control.ModifierKeys, Control.MouseButtons) then follow Qt's,
// on top of any state set with set_modifier_keys.
void install_forms_types();

}  // namespace dotnet::forms
