// System.Windows.Forms.FlowLayoutPanel's members for scripts.
#include "host/dotnet/forms/FlowLayoutPanelObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kFlow = L"System.Windows.Forms.FlowLayoutPanel";

FlowLayoutPanelObject& flow(Object* o) {
    return self_as<FlowLayoutPanelObject>(o, kFlow);
}

}  // namespace

void define_flow_layout_panel_type() {
    define_type(kFlow, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor(
            {}, [](const auto&) -> ObjectRef { return std::make_shared<FlowLayoutPanelObject>(); })
        .property(
            L"FlowDirection", L"System.Windows.Forms.FlowDirection",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.FlowDirection", flow(s).direction);
            },
            [](Object* s, const NetValue& v) { flow(s).set_direction(enum_of(v)); })
        .property(
            L"WrapContents", L"System.Boolean", [](Object* s) -> NetValue { return flow(s).wrap; },
            [](Object* s, const NetValue& v) { flow(s).set_wrap(bool_of(v)); });
}

}  // namespace dotnet::forms
