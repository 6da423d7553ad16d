// Controls' members that a headless run has nothing to draw with: fonts, border and flat
// styles, text alignment, a form's start position and caption buttons. They keep what a script
// sets and answer Windows Forms' defaults until then, so that tools can set them and read them
// back; the Qt widgets do not follow them.
#include <functional>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

using Default = std::function<NetValue()>;

void kept(const wchar_t* owner, const wchar_t* name, const wchar_t* type, Default initial) {
    const std::wstring key = name;
    define_type(owner, TypeKind::Class)
        .property(
            name, type,
            [key, initial](Object* s) -> NetValue {
                ControlObject& c = control(s);
                auto it = c.kept_members.find(key);
                if (it == c.kept_members.end()) {
                    // A default object (the font) is made once, so that reads give the same one.
                    it = c.kept_members.emplace(key, initial()).first;
                }
                return it->second;
            },
            [key](Object* s, const NetValue& v) { control(s).kept_members[key] = v; });
}

Default enum_default(const wchar_t* type, std::int64_t value) {
    const std::wstring t = type;
    return [t, value] { return enum_value(t, value); };
}

Default bool_default(bool value) {
    return [value] { return NetValue{value}; };
}

}  // namespace

void define_kept_properties() {
    const wchar_t* kControl = L"System.Windows.Forms.Control";
    const wchar_t* kForm = L"System.Windows.Forms.Form";
    const wchar_t* kBool = L"System.Boolean";
    const wchar_t* kFlat = L"System.Windows.Forms.FlatStyle";
    const wchar_t* kAlign = L"System.Drawing.ContentAlignment";
    kept(kControl, L"Font", L"System.Drawing.Font", [] { return NetValue{default_font()}; });
    // Protected in .NET: tools set it through reflection to stop a list flickering.
    kept(kControl, L"DoubleBuffered", kBool, bool_default(false));
    kept(kForm, L"FormBorderStyle", L"System.Windows.Forms.FormBorderStyle",
         enum_default(L"System.Windows.Forms.FormBorderStyle", 4));  // Sizable
    kept(kForm, L"StartPosition", L"System.Windows.Forms.FormStartPosition",
         enum_default(L"System.Windows.Forms.FormStartPosition", 2));  // WindowsDefaultLocation
    for (const wchar_t* box :
         {L"MaximizeBox", L"MinimizeBox", L"ControlBox", L"ShowInTaskbar", L"ShowIcon"}) {
        kept(kForm, box, kBool, bool_default(true));
    }
    kept(kForm, L"KeyPreview", kBool, bool_default(false));
    // Standard is every button-like control's and label's default style.
    for (const wchar_t* t : {L"System.Windows.Forms.Button", L"System.Windows.Forms.CheckBox",
                             L"System.Windows.Forms.Label"}) {
        kept(t, L"FlatStyle", kFlat, enum_default(kFlat, 2));
    }
    kept(L"System.Windows.Forms.Button", L"TextAlign", kAlign, enum_default(kAlign, 32));
    kept(L"System.Windows.Forms.CheckBox", L"TextAlign", kAlign, enum_default(kAlign, 16));
    kept(L"System.Windows.Forms.Label", L"TextAlign", kAlign, enum_default(kAlign, 1));
}

}  // namespace dotnet::forms
