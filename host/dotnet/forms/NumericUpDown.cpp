// System.Windows.Forms.NumericUpDown: a decimal value between Minimum (0) and Maximum (100),
// stepped by Increment (1) and shown with DecimalPlaces (0) digits. Typed text becomes the value
// when the value is next read or the control loses the focus. Mouse input on the text box is
// the control's own, as in Windows Forms.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kUpDown = L"System.Windows.Forms.NumericUpDown";

class UpDownBox : public QAbstractSpinBox {
public:
    std::function<void(int)> on_step;
    QLineEdit* edit() const { return lineEdit(); }

protected:
    void stepBy(int steps) override {
        if (on_step) {
            on_step(steps);
        }
    }
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

std::wstring number_text(double v, int decimals) {
    if (decimals == 0) {
        // Decimal formatting rounds half away from zero.
        return std::to_wstring(static_cast<long long>(std::round(v)));
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, v);
    return text;
}

class UpDownObject : public ControlObject {
public:
    UpDownObject() : ControlObject(type_named(kUpDown), new UpDownBox) {
        widget()->resize(120, 20);
        box()->on_step = [this](int steps) {
            validate();
            set_value(std::clamp(value + steps * increment, minimum, maximum));
        };
        QObject::connect(box()->edit(), &QLineEdit::textEdited, qt_guard(),
                         [this] { user_edit = true; });
        show_value();
        watch_input();
        // Typed text is taken when the focus goes (after the Leave handlers ran).
        QObject::connect(qApp, &QApplication::focusChanged, qt_guard(),
                         [this](QWidget* old, QWidget*) {
                             // The widget may be gone before the object (its window's parent
                             // deleted it): then there is nothing to take.
                             if (UpDownBox* b = box(); b != nullptr && old == b->edit()) {
                                 validate();
                             }
                         });
    }
    ~UpDownObject() override {
        if (UpDownBox* b = box()) {
            b->on_step = nullptr;
        }
    }
    UpDownBox* box() const { return static_cast<UpDownBox*>(widget()); }
    QWidget* input_widget() const override { return box()->edit(); }
    bool raises_click_on_mouse() const override { return false; }

    std::wstring text() const override { return box()->edit()->text().toStdWString(); }
    void set_text(const std::wstring& t) override {
        box()->edit()->setText(QString::fromStdWString(t));
        user_edit = true;
    }

    double current() {
        validate();
        return value;
    }
    void set_value(double v) {
        if (v < minimum || v > maximum) {
            throw NetException{L"Value of '" + number_text(v, decimals) +
                               L"' is not valid for 'Value'. 'Value' should be between "
                               L"'Minimum' and 'Maximum'."};
        }
        const bool changed = v != value;
        value = v;
        user_edit = false;
        show_value();
        if (changed) {
            raise_event(*this, L"ValueChanged", make_event_args());
        }
    }
    // Typed text that reads as a number becomes the value (held to the range); other text
    // gives way to the value.
    void validate() {
        if (!user_edit) {
            return;
        }
        user_edit = false;
        const std::wstring t = text();
        wchar_t* end = nullptr;
        const double parsed = std::wcstod(t.c_str(), &end);
        if (!t.empty() && end && *end == L'\0' && std::isfinite(parsed)) {
            set_value(std::clamp(parsed, minimum, maximum));
        }
        show_value();
    }
    void show_value() {
        box()->edit()->setText(QString::fromStdWString(number_text(value, decimals)));
    }

    double value = 0;
    double minimum = 0;
    double maximum = 100;
    double increment = 1;
    int decimals = 0;
    bool user_edit = false;
};

UpDownObject& updown(Object* o) {
    return self_as<UpDownObject>(o, kUpDown);
}

// A Decimal property of the spinner.
void decimal_property(TypeBuilder& b, const wchar_t* name, double UpDownObject::*field,
                      std::function<void(UpDownObject&)> after) {
    b.property(
        name, L"System.Decimal",
        [field](Object* s) -> NetValue { return Decimal{updown(s).*field}; },
        [field, after](Object* s, const NetValue& v) {
            UpDownObject& u = updown(s);
            u.*field = number_of(v);
            after(u);
        });
}

}  // namespace

void define_numeric_up_down() {
    TypeBuilder b = define_type(kUpDown, TypeKind::Class);
    b.inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](const auto&) -> ObjectRef { return std::make_shared<UpDownObject>(); })
        .property(
            L"Value", L"System.Decimal",
            [](Object* s) -> NetValue { return Decimal{updown(s).current()}; },
            [](Object* s, const NetValue& v) { updown(s).set_value(number_of(v)); })
        .property(
            L"DecimalPlaces", L"System.Int32",
            [](Object* s) -> NetValue { return updown(s).decimals; },
            [](Object* s, const NetValue& v) {
                const int d = int_of(v);
                if (d < 0 || d > 99) {
                    throw NetException{L"Value of '" + std::to_wstring(d) +
                                       L"' is not valid for 'DecimalPlaces'."};
                }
                updown(s).decimals = d;
                updown(s).show_value();
            })
        .event(L"ValueChanged", L"System.EventArgs");
    // Narrowing the range pulls the value into it, as Windows Forms does.
    decimal_property(b, L"Minimum", &UpDownObject::minimum, [](UpDownObject& u) {
        u.maximum = std::max(u.maximum, u.minimum);
        u.set_value(std::max(u.value, u.minimum));
    });
    decimal_property(b, L"Maximum", &UpDownObject::maximum, [](UpDownObject& u) {
        u.minimum = std::min(u.minimum, u.maximum);
        u.set_value(std::min(u.value, u.maximum));
    });
    decimal_property(b, L"Increment", &UpDownObject::increment, [](UpDownObject&) {});
}

}  // namespace dotnet::forms
