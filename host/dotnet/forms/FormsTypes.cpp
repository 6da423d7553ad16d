#include "host/dotnet/forms/FormsTypes.h"

#include <QGuiApplication>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

void install_forms_types() {
    static const bool installed = [] {
        install_dotnet_bridge();
        define_control_type();
        define_form_types();
        define_button_type();
        define_table_layout_panel_types();
        define_flow_layout_panel_type();
        define_numeric_up_down_type();
        define_list_view_types();
        define_text_control_types();
        define_combo_box_type();
        define_container_types();
        define_application_type();
        define_image_types();
        define_graphics_types();
        define_system_colors_type();
        define_timer_types();
        define_range_control_types();
        define_clipboard_and_cursor_types();
        define_tree_view_types();
        define_data_grid_view_types();
        define_context_menu_types();
        define_tool_tip_type();
        define_kept_properties();
        set_input_state_source(
            [] { return modifier_keys_value(QGuiApplication::keyboardModifiers()); },
            [] { return mouse_buttons_value(QGuiApplication::mouseButtons()); });
        return true;
    }();
    (void)installed;
}

}  // namespace dotnet::forms
