// A System.Decimal as a NumericUpDown shows it and reads it back from its text box.
#pragma once

#include <optional>
#include <string>

namespace dotnet::forms {

// `v` with `decimals` digits after the point, rounded half away from zero as Decimal formats.
std::wstring decimal_text(double v, int decimals);

// The number `text` holds in Decimal.Parse's default style (NumberStyles.Number, invariant
// culture): white space around it, one sign before or after the digits, "," between digits of
// the integral part, "." before the fraction. No exponent, no hexadecimal, no currency sign.
// Empty when the text is not such a number.
std::optional<double> parse_decimal(const std::wstring& text);

}  // namespace dotnet::forms
