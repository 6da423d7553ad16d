// System.Windows.Forms.Form's and the host's MaxCustomControls.MaxForm's members for scripts.
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

FormObject& form(Object* o) {
    return self_as<FormObject>(o, L"System.Windows.Forms.Form");
}

}  // namespace

void define_form_types() {
    const wchar_t* F = L"System.Windows.Forms.Form";
    define_type(F, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor(
            {},
            [](const std::vector<NetValue>&) -> ObjectRef {
                return std::make_shared<FormObject>(type_named(L"System.Windows.Forms.Form"));
            })
        .property(
            L"TopMost", L"System.Boolean",
            [](Object* s) -> NetValue {
                return form(s).widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            },
            [](Object* s, const NetValue& v) {
                form(s).widget()->setWindowFlag(Qt::WindowStaysOnTopHint, bool_of(v));
            })
        .method(L"Show", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).show(false);
                    return none();
                })
        .method(L"ShowDialog", {}, L"System.Windows.Forms.DialogResult",
                [](Object* s, const std::vector<NetValue>&) {
                    return enum_value(L"System.Windows.Forms.DialogResult", form(s).show_dialog());
                })
        .method(L"ShowDialog", {L"System.Object"}, L"System.Windows.Forms.DialogResult",
                [](Object* s, const std::vector<NetValue>&) {
                    return enum_value(L"System.Windows.Forms.DialogResult", form(s).show_dialog());
                })
        .property(
            L"DialogResult", L"System.Windows.Forms.DialogResult",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.DialogResult", form(s).dialog_result);
            },
            [](Object* s, const NetValue& v) { form(s).set_dialog_result(enum_of(v)); })
        .method(L"Activate", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).widget()->activateWindow();
                    return none();
                })
        .method(L"Close", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).close();
                    return none();
                })
        .event(L"Closing", L"System.ComponentModel.CancelEventArgs")
        .event(L"Closed", L"System.EventArgs");
    define_type(L"MaxCustomControls.MaxForm", TypeKind::Class)
        .inherits(F)
        .constructor(
            {},
            [](const std::vector<NetValue>&) -> ObjectRef {
                return std::make_shared<FormObject>(type_named(L"MaxCustomControls.MaxForm"));
            })
        .method(L"ShowModeless", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).show(true);
                    return none();
                })
        // Show(owner): the owner is the host's window wrapper, which is the main window here.
        .method(L"Show", {L"System.Object"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).show(true);
                    return none();
                });
}

}  // namespace dotnet::forms
