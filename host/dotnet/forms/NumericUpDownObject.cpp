#include "host/dotnet/forms/NumericUpDownObject.h"

#include <algorithm>

#include "host/dotnet/forms/ControlInput.h"
#include "host/dotnet/forms/DecimalText.h"

namespace dotnet::forms {

NumericUpDownObject::NumericUpDownObject()
    : ControlObject(type_named(L"System.Windows.Forms.NumericUpDown"), new NumericUpDownWidget) {
    widget()->resize(120, 20);
    // NumericUpDown.UpButton and DownButton: typed text is taken first, then the value steps,
    // held to the range.
    box()->on_step = [this](int step) {
        validate();
        set_value(std::clamp(value + step * increment, minimum, maximum));
    };
    box()->on_enter = [this] { validate(); };
    QObject::connect(box()->edit(), &QLineEdit::textEdited, qt_guard(),
                     [this] { user_edit = true; });
    show_value();
    watch_control_input(*this);
}

NumericUpDownObject::~NumericUpDownObject() {
    if (NumericUpDownWidget* b = box()) {
        b->on_step = nullptr;
        b->on_enter = nullptr;
    }
}

std::wstring NumericUpDownObject::text() const {
    return box()->edit()->text().toStdWString();
}

void NumericUpDownObject::set_text(const std::wstring& t) {
    box()->edit()->setText(QString::fromStdWString(t));
    user_edit = true;
}

double NumericUpDownObject::current() {
    validate();
    return value;
}

void NumericUpDownObject::set_value(double v) {
    if (v < minimum || v > maximum) {
        throw NetException{L"Value of '" + decimal_text(v, decimals) +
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

void NumericUpDownObject::set_minimum(double v) {
    minimum = v;
    maximum = std::max(maximum, minimum);
    set_value(std::max(value, minimum));
}

void NumericUpDownObject::set_maximum(double v) {
    maximum = v;
    minimum = std::min(minimum, maximum);
    set_value(std::min(value, maximum));
}

void NumericUpDownObject::set_decimals(int d) {
    if (d < 0 || d > 99) {
        throw NetException{L"Value of '" + std::to_wstring(d) +
                           L"' is not valid for 'DecimalPlaces'."};
    }
    decimals = d;
    show_value();
}

void NumericUpDownObject::validate() {
    if (!user_edit) {
        return;
    }
    user_edit = false;
    const std::wstring t = text();
    // Windows Forms leaves an emptied text box, or a lone minus sign, as it is: the value stays
    // and reads as before.
    if (t.empty() || t == L"-") {
        return;
    }
    if (const std::optional<double> typed = parse_decimal(t)) {
        set_value(std::clamp(*typed, minimum, maximum));
    }
    show_value();
}

void NumericUpDownObject::show_value() {
    box()->edit()->setText(QString::fromStdWString(decimal_text(value, decimals)));
}

}  // namespace dotnet::forms
