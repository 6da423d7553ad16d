// Label's, TextBox's and CheckBox's members for scripts.
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/TextControls.h"

namespace dotnet::forms {

namespace {

template <typename T>
T& as(Object* o, const wchar_t* name) {
    return self_as<T>(o, name);
}

LabelObject& label(Object* o) {
    return as<LabelObject>(o, L"System.Windows.Forms.Label");
}

TextBoxObject& text_box(Object* o) {
    return as<TextBoxObject>(o, L"System.Windows.Forms.TextBox");
}

CheckBoxObject& check_box(Object* o) {
    return as<CheckBoxObject>(o, L"System.Windows.Forms.CheckBox");
}

}  // namespace

void define_text_control_types() {
    const wchar_t* B = L"System.Boolean";
    define_type(L"System.Windows.Forms.Label", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<LabelObject>(); })
        .property(
            L"AutoSize", B, [](Object* s) -> NetValue { return label(s).auto_size; },
            [](Object* s, const NetValue& v) {
                label(s).auto_size = bool_of(v);
                label(s).fit();
            })
        .property(
            L"BorderStyle", L"System.Windows.Forms.BorderStyle",
            [](Object* s) {
                const QFrame::Shape shape = label(s).label()->frameShape();
                return enum_value(L"System.Windows.Forms.BorderStyle", shape == QFrame::NoFrame ? 0
                                                                       : shape == QFrame::Box   ? 1
                                                                                              : 2);
            },
            [](Object* s, const NetValue& v) {
                const std::int64_t style = enum_of(v);
                label(s).label()->setFrameShape(style == 0   ? QFrame::NoFrame
                                                : style == 1 ? QFrame::Box
                                                             : QFrame::Panel);
                label(s).label()->setFrameShadow(style == 2 ? QFrame::Sunken : QFrame::Plain);
            })
        .event(L"TextChanged", L"System.EventArgs");

    define_type(L"System.Windows.Forms.TextBox", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<TextBoxObject>(); })
        .property(
            L"Multiline", B, [](Object* s) -> NetValue { return text_box(s).multiline(); },
            [](Object* s, const NetValue& v) { text_box(s).set_multiline(bool_of(v)); })
        .property(
            L"ReadOnly", B, [](Object* s) -> NetValue { return text_box(s).read_only(); },
            [](Object* s, const NetValue& v) { text_box(s).set_read_only(bool_of(v)); })
        .property(L"TextLength", L"System.Int32",
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(text_box(s).text().size());
                  })
        .property(L"Lines", L"System.String[]",
                  [](Object* s) -> NetValue {
                      std::vector<NetValue> lines;
                      for (const QString& l :
                           QString::fromStdWString(text_box(s).text()).split(QLatin1Char('\n'))) {
                          lines.emplace_back(l.toStdWString());
                      }
                      return make_array(type_named(L"System.String"), std::move(lines));
                  })
        .method(L"AppendText", {L"System.String"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    text_box(s).set_text(text_box(s).text() + string_of(a[0]));
                    return none();
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    text_box(s).set_text(L"");
                    return none();
                })
        .event(L"TextChanged", L"System.EventArgs")
        .event(L"KeyDown", L"System.Windows.Forms.KeyEventArgs")
        .event(L"KeyUp", L"System.Windows.Forms.KeyEventArgs");

    define_type(L"System.Windows.Forms.CheckBox", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const auto&) -> ObjectRef { return std::make_shared<CheckBoxObject>(); })
        .property(
            L"Checked", B, [](Object* s) -> NetValue { return check_box(s).box()->isChecked(); },
            [](Object* s, const NetValue& v) { check_box(s).box()->setChecked(bool_of(v)); })
        .property(
            L"CheckState", L"System.Windows.Forms.CheckState",
            [](Object* s) {
                const Qt::CheckState st = check_box(s).box()->checkState();
                return enum_value(L"System.Windows.Forms.CheckState", st == Qt::Unchecked ? 0
                                                                      : st == Qt::Checked ? 1
                                                                                          : 2);
            },
            [](Object* s, const NetValue& v) {
                const std::int64_t st = enum_of(v);
                QCheckBox* b = check_box(s).box();
                if (st == 2) {
                    b->setTristate(true);
                }
                b->setCheckState(st == 0   ? Qt::Unchecked
                                 : st == 1 ? Qt::Checked
                                           : Qt::PartiallyChecked);
            })
        .event(L"CheckedChanged", L"System.EventArgs");
}

}  // namespace dotnet::forms
