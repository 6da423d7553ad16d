// System.Windows.Forms.NumericUpDown: a decimal value between Minimum (0) and Maximum (100),
// stepped by Increment (1) and shown with DecimalPlaces (0) digits. Typed text becomes the value
// (held to the range) when the value is next read, when Enter is pressed in the text box, when
// the control loses the focus (after its LostFocus handlers) and before a step; until then Text
// reads what was typed. Mouse input on the text box is the control's own, as in Windows Forms.
#pragma once

#include "host/dotnet/forms/ControlObject.h"
#include "host/dotnet/forms/NumericUpDownWidget.h"

namespace dotnet::forms {

class NumericUpDownObject : public ControlObject {
public:
    NumericUpDownObject();
    ~NumericUpDownObject() override;

    NumericUpDownWidget* box() const { return static_cast<NumericUpDownWidget*>(widget()); }
    QWidget* input_widget() const override { return box()->edit(); }
    bool raises_click_on_mouse() const override { return false; }

    std::wstring text() const override;
    void set_text(const std::wstring& t) override;

    // The value, after taking any typed text.
    double current();
    // Sets the value, raising ValueChanged when it changes; a value outside the range is a .NET
    // exception.
    void set_value(double v);
    // Setting one end of the range pulls the other end and the value into it, as Windows Forms
    // does.
    void set_minimum(double v);
    void set_maximum(double v);
    // Digits after the point, 0 to 99; others are a .NET exception.
    void set_decimals(int d);
    // NumericUpDown.ValidateEditText, when the user has typed: text that reads as a number
    // becomes the value (held to the range); other text gives way to the value's text.
    void validate();
    void focus_lost() override { validate(); }
    void show_value();

    double value = 0;
    double minimum = 0;
    double maximum = 100;
    double increment = 1;
    int decimals = 0;
    bool user_edit = false;
};

}  // namespace dotnet::forms
