// Panel's, GroupBox's and SplitContainer's members for scripts.
#include "host/dotnet/forms/ContainerControls.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kPanel = L"System.Windows.Forms.Panel";
const wchar_t* kSplit = L"System.Windows.Forms.SplitContainer";
const wchar_t* kOrientation = L"System.Windows.Forms.Orientation";

SplitContainerObject& split(Object* o) {
    return self_as<SplitContainerObject>(o, kSplit);
}

}  // namespace

void define_container_types() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* B = L"System.Boolean";
    define_type(kOrientation, TypeKind::Enum)
        .enum_member(L"Horizontal", 0)
        .enum_member(L"Vertical", 1);
    define_type(kPanel, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<PanelObject>(); })
        .property(
            L"BorderStyle", L"System.Windows.Forms.BorderStyle",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.BorderStyle",
                                  self_as<PanelObject>(s, kPanel).border_style());
            },
            [](Object* s, const NetValue& v) {
                self_as<PanelObject>(s, kPanel).set_border_style(enum_of(v));
            });
    define_type(L"System.Windows.Forms.SplitterPanel", TypeKind::Class).inherits(kPanel);
    define_type(L"System.Windows.Forms.GroupBox", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<GroupBoxObject>(); });
    define_type(kSplit, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) { return SplitContainerObject::make(); })
        .property(L"Panel1", L"System.Windows.Forms.SplitterPanel",
                  [](Object* s) -> NetValue { return split(s).panel(0); })
        .property(L"Panel2", L"System.Windows.Forms.SplitterPanel",
                  [](Object* s) -> NetValue { return split(s).panel(1); })
        .property(
            L"Orientation", kOrientation,
            [](Object* s) { return enum_value(kOrientation, split(s).vertical ? 1 : 0); },
            [](Object* s, const NetValue& v) {
                split(s).vertical = enum_of(v) == 1;
                split(s).layout_children();
            })
        .property(
            L"SplitterDistance", I, [](Object* s) -> NetValue { return split(s).distance; },
            [](Object* s, const NetValue& v) { split(s).set_distance(int_of(v)); })
        .property(
            L"SplitterWidth", I, [](Object* s) -> NetValue { return split(s).splitter_width; },
            [](Object* s, const NetValue& v) {
                if (int_of(v) < 1) {
                    throw NetException{L"Value of '" + std::to_wstring(int_of(v)) +
                                       L"' is not valid for 'SplitterWidth'."};
                }
                split(s).splitter_width = int_of(v);
                split(s).layout_children();
            })
        .property(
            L"IsSplitterFixed", B, [](Object* s) -> NetValue { return split(s).fixed; },
            [](Object* s, const NetValue& v) { split(s).fixed = bool_of(v); });
}

}  // namespace dotnet::forms
