#include "host/dotnet/forms/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cwchar>

namespace dotnet::forms {

std::wstring decimal_text(double v, int decimals) {
    if (decimals == 0) {
        return std::to_wstring(static_cast<long long>(std::round(v)));
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, v);
    return text;
}

std::optional<double> parse_decimal(const std::wstring& text) {
    // NumberStyles' white space: U+0009 to U+000D and U+0020.
    auto white = [](wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && white(text[begin])) {
        ++begin;
    }
    while (end > begin && white(text[end - 1])) {
        --end;
    }
    auto is_sign = [](wchar_t c) { return c == L'-' || c == L'+'; };
    bool negative = false;
    if (begin < end && is_sign(text[begin])) {
        negative = text[begin++] == L'-';
    } else if (end > begin && is_sign(text[end - 1])) {
        negative = text[--end] == L'-';
    }
    std::string digits;  // the number without its separators, for from_chars
    bool integral = true;
    bool any_digit = false;
    for (std::size_t i = begin; i < end; ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            digits += static_cast<char>(c);
            any_digit = true;
        } else if (c == L',' && integral && any_digit) {
            continue;
        } else if (c == L'.' && integral) {
            digits += '.';
            integral = false;
        } else {
            return std::nullopt;
        }
    }
    if (!any_digit) {
        return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace dotnet::forms
