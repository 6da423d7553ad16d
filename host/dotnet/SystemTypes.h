// The .NET types the bridge itself provides: System.Object and the primitives, System.Type,
// System.String's static members, arrays, event-argument classes, the small value types of
// System.Drawing (Point, Size, Rectangle, Color), the Windows Forms enumerations, the keyboard
// and mouse state of System.Windows.Forms.Control, and dotNetMXSValue.
#pragma once

#include <string>

#include "host/dotnet/NetObject.h"
#include "host/dotnet/NetType.h"

namespace dotnet {

// Registers all of them (once).
void define_bridge_types();

// The bytes of the regular file a script names (a UTF-8 byte-order mark dropped unless
// drop_mark is false), or the System.IO exception .NET throws for a missing, unreadable or not
// regular file, or one whose reading fails.
std::string read_file_bytes(const NetValue& path, bool drop_mark = true);
// The bytes of such a file read as text, refused before reading when they would make a string
// longer than the longest string, and after when they decode to too many characters.
std::string read_text_file_bytes(const NetValue& path);
// The text of such a file (UTF-8), as read_text_file_bytes reads it.
std::wstring read_file_text(const NetValue& path);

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
// A new System.Drawing.Font of Windows Forms' default (Microsoft Sans Serif, 8.25).
ObjectRef default_font();
struct Argb {
    int a, r, g, b;
};
// The channels of a Color object; raises NetException for another object.
Argb color_channels(const Object* color);

// A System.String made by its constructor (`dotNetObject "System.String" "abc"`): scripts hold
// it as a .NET object, so its instance members work on it; every parameter that takes a string
// or an object takes its text. Strings that members return reach scripts as script strings.
ObjectRef box_string(std::wstring text);
// The text of such an object, or null for any other object.
const std::wstring* boxed_string(const Object* o);

// Object.ToString of a value as .NET writes it in the invariant culture ("True", "1.5", an
// enumeration member's name, an object's ToString), with a format where the value takes one
// ("F2", "N0", "X", "D3", "0.00", a DateTime's "yyyy-MM-dd"); the empty format is ToString().
std::wstring text_of(const NetValue& v, const std::wstring& format = L"");

// String.Format: "{0}", "{1,-8}", "{0:F2}" take the arguments; "{{" and "}}" are braces.
// Raises .NET's FormatException for a malformed item or an index past the arguments.
std::wstring format_string(const std::wstring& format, const std::vector<NetValue>& args);

// An enumeration value of a registered enumeration type.
NetValue enum_value(const std::wstring& type_name, std::int64_t value);

}  // namespace dotnet
