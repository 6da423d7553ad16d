// The Windows Forms enumerations scripts use, with .NET's member values.
#include <initializer_list>
#include <utility>

#include "host/dotnet/InputValues.h"
#include "host/dotnet/NetType.h"

namespace dotnet {

namespace {

using Members = std::initializer_list<std::pair<const wchar_t*, std::int64_t>>;

TypeBuilder enumeration(const std::wstring& name, Members members) {
    TypeBuilder b = define_type(name, TypeKind::Enum);
    for (const auto& m : members) {
        b.enum_member(m.first, m.second);
    }
    return b;
}

void define_keys() {
    TypeBuilder keys = enumeration(
        L"System.Windows.Forms.Keys",
        {{L"None", 0},      {L"Back", 8},        {L"Tab", 9},   {L"Enter", 13},  {L"Return", 13},
         {L"ShiftKey", 16}, {L"ControlKey", 17}, {L"Menu", 18}, {L"Escape", 27}, {L"Space", 32},
         {L"PageUp", 33},   {L"PageDown", 34},   {L"End", 35},  {L"Home", 36},   {L"Left", 37},
         {L"Up", 38},       {L"Right", 39},      {L"Down", 40}, {L"Insert", 45}, {L"Delete", 46}});
    for (wchar_t d = L'0'; d <= L'9'; ++d) {
        keys.enum_member(std::wstring(L"D") + d, d);
    }
    for (wchar_t c = L'A'; c <= L'Z'; ++c) {
        keys.enum_member(std::wstring(1, c), c);
    }
    for (int f = 1; f <= 12; ++f) {
        keys.enum_member(L"F" + std::to_wstring(f), 111 + f);
    }
    keys.enum_member(L"KeyCode", Keys::kKeyCode)
        .enum_member(L"Shift", Keys::kShift)
        .enum_member(L"Control", Keys::kControl)
        .enum_member(L"Alt", Keys::kAlt)
        .enum_member(L"Modifiers", Keys::kModifiers)
        .flags();
}

}  // namespace

void define_forms_enums() {
    enumeration(
        L"System.Windows.Forms.DockStyle",
        {{L"None", 0}, {L"Top", 1}, {L"Bottom", 2}, {L"Left", 3}, {L"Right", 4}, {L"Fill", 5}});
    enumeration(L"System.Windows.Forms.AnchorStyles",
                {{L"None", 0}, {L"Top", 1}, {L"Bottom", 2}, {L"Left", 4}, {L"Right", 8}})
        .flags();
    enumeration(L"System.Windows.Forms.FlowDirection",
                {{L"LeftToRight", 0}, {L"TopDown", 1}, {L"RightToLeft", 2}, {L"BottomUp", 3}});
    enumeration(L"System.Windows.Forms.SizeType",
                {{L"AutoSize", 0}, {L"Absolute", 1}, {L"Percent", 2}});
    enumeration(
        L"System.Windows.Forms.View",
        {{L"LargeIcon", 0}, {L"Details", 1}, {L"SmallIcon", 2}, {L"List", 3}, {L"Tile", 4}});
    enumeration(L"System.Windows.Forms.MouseButtons", {{L"None", MouseButtons::kNone},
                                                       {L"Left", MouseButtons::kLeft},
                                                       {L"Right", MouseButtons::kRight},
                                                       {L"Middle", MouseButtons::kMiddle},
                                                       {L"XButton1", MouseButtons::kXButton1},
                                                       {L"XButton2", MouseButtons::kXButton2}})
        .flags();
    enumeration(L"System.Windows.Forms.DialogResult", {{L"None", 0},
                                                       {L"OK", 1},
                                                       {L"Cancel", 2},
                                                       {L"Abort", 3},
                                                       {L"Retry", 4},
                                                       {L"Ignore", 5},
                                                       {L"Yes", 6},
                                                       {L"No", 7},
                                                       {L"TryAgain", 10},
                                                       {L"Continue", 11}});
    enumeration(L"System.Windows.Forms.CheckState",
                {{L"Unchecked", 0}, {L"Checked", 1}, {L"Indeterminate", 2}});
    enumeration(L"System.Windows.Forms.MessageBoxButtons", {{L"OK", 0},
                                                            {L"OKCancel", 1},
                                                            {L"AbortRetryIgnore", 2},
                                                            {L"YesNoCancel", 3},
                                                            {L"YesNo", 4},
                                                            {L"RetryCancel", 5}});
    enumeration(L"System.Windows.Forms.MessageBoxIcon", {{L"None", 0},
                                                         {L"Hand", 16},
                                                         {L"Error", 16},
                                                         {L"Stop", 16},
                                                         {L"Question", 32},
                                                         {L"Exclamation", 48},
                                                         {L"Warning", 48},
                                                         {L"Asterisk", 64},
                                                         {L"Information", 64}});
    enumeration(L"System.Windows.Forms.BorderStyle",
                {{L"None", 0}, {L"FixedSingle", 1}, {L"Fixed3D", 2}});
    enumeration(L"System.Windows.Forms.HorizontalAlignment",
                {{L"Left", 0}, {L"Right", 1}, {L"Center", 2}});
    enumeration(L"System.Windows.Forms.ColumnHeaderStyle",
                {{L"None", 0}, {L"Nonclickable", 1}, {L"Clickable", 2}});
    enumeration(L"System.Windows.Forms.FormBorderStyle", {{L"None", 0},
                                                          {L"FixedSingle", 1},
                                                          {L"Fixed3D", 2},
                                                          {L"FixedDialog", 3},
                                                          {L"Sizable", 4},
                                                          {L"FixedToolWindow", 5},
                                                          {L"SizableToolWindow", 6}});
    enumeration(L"System.Windows.Forms.FormStartPosition", {{L"Manual", 0},
                                                            {L"CenterScreen", 1},
                                                            {L"WindowsDefaultLocation", 2},
                                                            {L"WindowsDefaultBounds", 3},
                                                            {L"CenterParent", 4}});
    enumeration(L"System.Windows.Forms.FlatStyle",
                {{L"Flat", 0}, {L"Popup", 1}, {L"Standard", 2}, {L"System", 3}});
    enumeration(L"System.Windows.Forms.ScrollBars",
                {{L"None", 0}, {L"Horizontal", 1}, {L"Vertical", 2}, {L"Both", 3}});
    enumeration(L"System.Windows.Forms.SortOrder",
                {{L"None", 0}, {L"Ascending", 1}, {L"Descending", 2}});
    define_keys();
}

}  // namespace dotnet
