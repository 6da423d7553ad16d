#include "host/dotnet/forms/NumericUpDownObject.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

namespace {

std::wstring number_text(double v, int decimals) {
    if (decimals == 0) {
        // Decimal formatting rounds half away from zero.
        return std::to_wstring(static_cast<long long>(std::round(v)));
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, v);
    return text;
}

}  // namespace

NumericUpDownObject::NumericUpDownObject()
    : ControlObject(type_named(L"System.Windows.Forms.NumericUpDown"), new NumericUpDownWidget) {
    widget()->resize(120, 20);
    box()->on_step = [this](int steps) {
        validate();
        set_value(std::clamp(value + steps * increment, minimum, maximum));
    };
    QObject::connect(box()->edit(), &QLineEdit::textEdited, qt_guard(),
                     [this] { user_edit = true; });
    show_value();
    watch_control_input(*this);
    // Typed text is taken when the focus goes (after the Leave handlers ran).
    QObject::connect(qApp, &QApplication::focusChanged, qt_guard(), [this](QWidget* old, QWidget*) {
        // The widget may be gone before the object (its window's parent
        // deleted it): then there is nothing to take.
        if (NumericUpDownWidget* b = box(); b != nullptr && old == b->edit()) {
            validate();
        }
    });
}

NumericUpDownObject::~NumericUpDownObject() {
    if (NumericUpDownWidget* b = box()) {
        b->on_step = nullptr;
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
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(t.c_str(), &end);
    if (!t.empty() && end && *end == L'\0' && std::isfinite(parsed)) {
        set_value(std::clamp(parsed, minimum, maximum));
    }
    show_value();
}

void NumericUpDownObject::show_value() {
    box()->edit()->setText(QString::fromStdWString(number_text(value, decimals)));
}

}  // namespace dotnet::forms
