// The .NET types the bridge itself provides: System.Object and the primitives, System.Type,
// System.String's static members, arrays, event-argument classes, the small value types of
// System.Drawing (Point, Size, Rectangle, Color), the Windows Forms enumerations, the keyboard
// and mouse state of System.Windows.Forms.Control, and dotNetMXSValue.
#pragma once

#include "host/dotnet/NetObject.h"
#include "host/dotnet/NetType.h"

namespace dotnet {

// Registers all of them (once).
void define_bridge_types();

// The System.Type object describing `t` (one per type).
ObjectRef type_object(const Type& t);

// An object of a record type (event arguments, Point, Size, Rectangle) with its fields in the
// order the type declares them.
ObjectRef make_record(const std::wstring& type_name, std::vector<NetValue> fields);

// Event arguments, as the controls raise them.
ObjectRef make_event_args();
ObjectRef make_cancel_event_args(bool cancel);
// `button` is a MouseButtons value (InputValues.h).
ObjectRef make_mouse_event_args(std::int64_t button, int clicks, int x, int y, int delta);
// `new_value` and `current_value` are CheckState values (0 Unchecked, 1 Checked).
ObjectRef make_item_check_event_args(int index, int new_value, int current_value);
ObjectRef make_key_event_args(std::int64_t key_data);

// System.Drawing.Color from its channels.
ObjectRef make_color(int a, int r, int g, int b);
struct Argb {
    int a, r, g, b;
};
// The channels of a Color object; raises NetException for another object.
Argb color_channels(const Object* color);

// An enumeration value of a registered enumeration type.
NetValue enum_value(const std::wstring& type_name, std::int64_t value);

}  // namespace dotnet
