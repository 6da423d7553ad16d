// .NET's text of values in the invariant culture, and String.Format's composite formatting.
// Number formats: the standard ones scripts use (F, N, D, X, E, P, G with a precision) and
// custom patterns of '0', '#', ',' and '.' ("0.00", "#,##0"); other custom formats (sections
// with ';', exponents, literals) are not supported and give the plain ToString text.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <vector>

#include "host/dotnet/NetObject.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// The shortest text that reads back as the same double (as .NET Core's Double.ToString()).
std::wstring shortest(double d) {
    if (std::isnan(d)) {
        return L"NaN";
    }
    if (std::isinf(d)) {
        return d > 0 ? L"\u221e" : L"-\u221e";
    }
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text(buffer, r.ptr);
    // .NET writes large and small magnitudes as "1E+20" and "1E-05".
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        const char sign = text[e + 1] == '-' ? '-' : '+';
        std::string digits = text.substr(e + (text[e + 1] == '-' || text[e + 1] == '+' ? 2 : 1));
        while (digits.size() < 2) {
            digits = "0" + digits;
        }
        text = text.substr(0, e) + "E" + sign + digits;
    }
    return widen(text);
}

// `decimals` digits after the point, rounded half away from zero on the exact value, as .NET
// formats (2.25 with "F1" is "2.3"; printf would round the tie to even).
std::wstring fixed(double d, int decimals) {
    if (!std::isfinite(d)) {
        return shortest(d);
    }
    // Every double's decimal expansion ends within 1074 places: print it whole, round by hand.
    std::vector<char> buffer(1500);
    std::snprintf(buffer.data(), buffer.size(), "%.1080f", std::fabs(d));
    std::string digits = buffer.data();
    const std::size_t point = digits.find('.');
    const bool up = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    digits.resize(point + 1 + static_cast<std::size_t>(decimals));
    if (up) {
        std::size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(0, 1, '1');
                break;
            }
            --i;
            if (digits[i] == '.') {
                continue;
            }
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
    }
    if (decimals == 0) {
        digits.pop_back();  // the point
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return widen((std::signbit(d) && !zero ? "-" : "") + digits);
}

// Inserts ',' between groups of three digits of the integer part.
std::wstring grouped(const std::wstring& number) {
    const std::size_t start = number[0] == L'-' ? 1 : 0;
    std::size_t end = number.find(L'.');
    if (end == std::wstring::npos) {
        end = number.size();
    }
    std::wstring out = number;
    for (std::size_t at = end; at > start + 3; at -= 3) {
        out.insert(at - 3, 1, L',');
    }
    return out;
}

bool is_integral_value(const NetValue& v) {
    return std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::int64_t>(v) ||
           std::holds_alternative<EnumValue>(v);
}

// A custom numeric pattern of '0', '#', ',' and '.'; false for anything else.
bool custom_number(double d, const std::wstring& format, std::wstring& out) {
    const std::size_t dot = format.find(L'.');
    const std::wstring whole = format.substr(0, dot);
    const std::wstring fraction = dot == std::wstring::npos ? L"" : format.substr(dot + 1);
    for (wchar_t c : whole + fraction) {
        if (c != L'0' && c != L'#' && c != L',') {
            return false;
        }
    }
    int min_decimals = 0;
    int max_decimals = 0;
    for (wchar_t c : fraction) {
        max_decimals += c == L'0' || c == L'#';
        min_decimals += c == L'0';
    }
    int min_integer = 0;
    for (wchar_t c : whole) {
        min_integer += c == L'0';
    }
    std::wstring text = fixed(d, max_decimals);
    // Optional decimals ('#') drop their trailing zeros.
    if (max_decimals > min_decimals) {
        std::size_t keep = text.size();
        const std::size_t point = text.find(L'.');
        while (keep > point + 1 + static_cast<std::size_t>(min_decimals) &&
               text[keep - 1] == L'0') {
            --keep;
        }
        text.resize(keep);
        if (text.back() == L'.') {
            text.pop_back();
        }
    }
    const bool negative = text[0] == L'-';
    std::wstring digits = negative ? text.substr(1) : text;
    std::size_t point = digits.find(L'.');
    std::size_t int_len = point == std::wstring::npos ? digits.size() : point;
    if (int_len == 1 && digits[0] == L'0' && min_integer == 0) {
        digits.erase(0, 1);  // "#.##" writes 0.5 as ".5"
        int_len = 0;
    }
    while (int_len < static_cast<std::size_t>(min_integer)) {
        digits.insert(0, 1, L'0');
        ++int_len;
    }
    out = (negative ? L"-" : L"") + digits;
    if (whole.find(L',') != std::wstring::npos && !digits.empty()) {
        out = grouped(out);
    }
    return true;
}

std::wstring number_with_format(const NetValue& v, const std::wstring& format) {
    const double d = number_of(v);
    const wchar_t kind = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(format[0])));
    const std::wstring rest = format.substr(1);
    bool has_precision = !rest.empty();
    int precision = 0;
    for (wchar_t c : rest) {
        if (!std::iswdigit(static_cast<wint_t>(c))) {
            has_precision = false;
            break;
        }
        precision = std::min(precision * 10 + (c - L'0'), 99);
    }
    if (has_precision || rest.empty()) {
        switch (kind) {
            case L'F':
                return fixed(d, has_precision ? precision : 2);
            case L'N':
                return grouped(fixed(d, has_precision ? precision : 2));
            case L'P':
                return grouped(fixed(d * 100, has_precision ? precision : 2)) + L" %";
            case L'E': {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.*E", has_precision ? precision : 6, d);
                // .NET writes three exponent digits: "1.000000E+003".
                std::string text = buffer;
                const std::size_t e = text.find('E');
                std::string digits = text.substr(e + 2);
                while (digits.size() < 3) {
                    digits = "0" + digits;
                }
                std::wstring out = widen(text.substr(0, e + 2) + digits);
                if (format[0] == L'e') {
                    out[e] = L'e';
                }
                return out;
            }
            case L'D':
            case L'X':
                if (is_integral_value(v)) {
                    const std::int64_t n = std::holds_alternative<EnumValue>(v)
                                               ? std::get<EnumValue>(v).value
                                               : static_cast<std::int64_t>(d);
                    std::wstring digits;
                    if (kind == L'D') {
                        digits = std::to_wstring(n < 0 ? -n : n);
                    } else {
                        // Hexadecimal of the value's own width: Int32 -1 is FFFFFFFF.
                        const std::uint64_t bits =
                            std::holds_alternative<std::int64_t>(v)
                                ? static_cast<std::uint64_t>(n)
                                : static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
                        char buffer[32];
                        std::snprintf(buffer, sizeof buffer, format[0] == L'x' ? "%llx" : "%llX",
                                      static_cast<unsigned long long>(bits));
                        digits = widen(buffer);
                    }
                    while (digits.size() < static_cast<std::size_t>(precision)) {
                        digits.insert(0, 1, L'0');
                    }
                    return (kind == L'D' && n < 0 ? L"-" : L"") + digits;
                }
                throw NetException{L"Format specifier was invalid."};
            case L'G':
                return text_of(v);
            default:
                break;
        }
    }
    std::wstring custom;
    if (custom_number(d, format, custom)) {
        return custom;
    }
    return text_of(v);
}

}  // namespace

std::wstring text_of(const NetValue& v, const std::wstring& format) {
    if (const auto* s = std::get_if<std::wstring>(&v)) {
        return *s;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? L"True" : L"False";
    }
    if (const auto* e = std::get_if<EnumValue>(&v)) {
        if (!format.empty() && format != L"G" && format != L"g") {
            return number_with_format(v, format);
        }
        return e->type->enum_text(e->value);
    }
    if (const ObjectRef o = object_of(v)) {
        return format.empty() ? o->to_string() : o->formatted(format);
    }
    if (is_null(v)) {
        return L"";
    }
    if (!format.empty()) {
        return number_with_format(v, format);
    }
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        return std::to_wstring(*i);
    }
    if (const auto* l = std::get_if<std::int64_t>(&v)) {
        return std::to_wstring(*l);
    }
    if (const auto* f = std::get_if<float>(&v)) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return shortest(std::stod(std::string(buffer, r.ptr)));
    }
    return shortest(number_of(v));
}

std::wstring format_string(const std::wstring& format, const std::vector<NetValue>& args) {
    const NetException bad{L"Input string was not in a correct format."};
    std::wstring out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c == L'}') {
            if (i + 1 < format.size() && format[i + 1] == L'}') {
                out += L'}';
                ++i;
                continue;
            }
            throw bad;
        }
        if (c != L'{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'{') {
            out += L'{';
            ++i;
            continue;
        }
        const std::size_t close = format.find(L'}', i);
        if (close == std::wstring::npos) {
            throw bad;
        }
        const std::wstring item = format.substr(i + 1, close - i - 1);
        i = close;
        const std::size_t colon = item.find(L':');
        const std::wstring head = item.substr(0, colon);
        const std::wstring item_format = colon == std::wstring::npos ? L"" : item.substr(colon + 1);
        const std::size_t comma = head.find(L',');
        const std::wstring index_text = head.substr(0, comma);
        if (index_text.empty() || index_text.size() > 6) {
            throw bad;
        }
        std::size_t index = 0;
        for (wchar_t d : index_text) {
            if (!std::iswdigit(static_cast<wint_t>(d))) {
                throw bad;
            }
            index = index * 10 + static_cast<std::size_t>(d - L'0');
        }
        if (index >= args.size()) {
            throw NetException{
                L"Index (zero based) must be greater than or equal to zero and less than the "
                L"size of the argument list."};
        }
        int width = 0;
        if (comma != std::wstring::npos) {
            try {
                width = std::stoi(head.substr(comma + 1));
            } catch (const std::exception&) {
                throw bad;
            }
            width = std::max(-1000000, std::min(width, 1000000));
        }
        std::wstring text = text_of(args[index], item_format);
        const auto pad = static_cast<std::size_t>(std::abs(width));
        if (text.size() < pad) {
            text = width > 0 ? std::wstring(pad - text.size(), L' ') + text
                             : text + std::wstring(pad - text.size(), L' ');
        }
        out += text;
    }
    return out;
}

}  // namespace dotnet
