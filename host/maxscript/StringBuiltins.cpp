// String functions beyond the core ones in Builtins.cpp: splitting, substitution, wildcard
// matching, white space and formatted numbers.
#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/PrintedText.h"
#include "host/maxscript/TextSearch.h"
#include "host/maxscript/Wildcards.h"

namespace mxs::detail {

namespace {

// `filterString s delimiters splitEmptyTokens:false`: the pieces of s between any of the
// delimiter characters. Empty pieces (two delimiters in a row, one at either end) are dropped
// unless splitEmptyTokens is true.
Value* filter_string_cf(Value** args, int count) {
    positional(L"filterString", args, count, 2);
    const std::wstring& s = string_arg(args[0], L"filterString")->text;
    const std::wstring& delims = string_arg(args[1], L"filterString")->text;
    const bool keep_empty = bool_key_arg(args, count, L"splitEmptyTokens", false, L"filterString");
    auto* out = new Array(0);
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find_first_of(delims, start);
        if (end == std::wstring::npos) {
            end = s.size();
        }
        if (end > start || keep_empty) {
            out->append(new String(s.substr(start, end - start)));
        }
        start = end + 1;
    }
    // An empty string holds no tokens, empty or not.
    if (s.empty()) {
        out->data.clear();
    }
    return out;
}

// `substituteString s from to`: s with every occurrence of `from` (case-sensitive, left to
// right, not overlapping) replaced by `to`.
Value* substitute_string_cf(Value** args, int count) {
    positional(L"substituteString", args, count, 3);
    const std::wstring& s = string_arg(args[0], L"substituteString")->text;
    const std::wstring& from = string_arg(args[1], L"substituteString")->text;
    const std::wstring& to = string_arg(args[2], L"substituteString")->text;
    if (from.empty()) {
        return new String(s);
    }
    PrintedText out;
    const TextSearch search(from);
    std::size_t at = 0;
    for (std::size_t found = search.find(s); found != std::wstring::npos;
         found = search.find(s, at)) {
        out.puts(s.substr(at, found - at));
        out.puts(to);
        at = found + from.size();
    }
    out.puts(s.substr(at));
    return new String(out.text());
}

// `matchPattern s pattern:"*.png" ignoreCase:true`.
Value* match_pattern_cf(Value** args, int count) {
    positional(L"matchPattern", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"matchPattern")->text;
    Value* pattern = key_arg(args, count, Name::intern(L"pattern"));
    if (pattern == &unsupplied) {
        throw RuntimeError(L"matchPattern needs pattern:");
    }
    const std::wstring& p = string_arg(pattern, L"matchPattern pattern:")->text;
    if (bool_key_arg(args, count, L"ignoreCase", true, L"matchPattern")) {
        return bool_result(wildcard_match(fold_case(s), fold_case(p)));
    }
    return bool_result(wildcard_match(s, p));
}

// Trimming and isSpace take these as white space by default.
constexpr const wchar_t* kWhiteSpace = L" \t\r\n";

Value* trim(Value** args, int count, bool left) {
    const MCHAR* fn_name = left ? L"trimLeft" : L"trimRight";
    const int n = positional(fn_name, args, count, 1, 2);
    const std::wstring& s = string_arg(args[0], fn_name)->text;
    const std::wstring spaces = n == 2 ? string_arg(args[1], fn_name)->text : kWhiteSpace;
    if (left) {
        const std::size_t first = s.find_first_not_of(spaces);
        return new String(first == std::wstring::npos ? L"" : s.substr(first));
    }
    const std::size_t last = s.find_last_not_of(spaces);
    return new String(last == std::wstring::npos ? L"" : s.substr(0, last + 1));
}

Value* trim_left_cf(Value** args, int count) {
    return trim(args, count, true);
}

Value* trim_right_cf(Value** args, int count) {
    return trim(args, count, false);
}

// Whether the string's first character is white space; false for an empty string.
Value* is_space_cf(Value** args, int count) {
    positional(L"isSpace", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"isSpace")->text;
    return bool_result(!s.empty() && std::iswspace(static_cast<wint_t>(s[0])) != 0);
}

// The longest text formattedPrint makes (its buffer holds one more character).
constexpr std::size_t kLongestFormatted = 511;

// Skips the digits at `i` of `conversion`; raises an error when their number (a width or a
// precision) asks for more characters than a result may have: the C library would produce
// them all (gigabytes for ".999999999f") before finding that they do not fit.
void skip_count(const std::wstring& conversion, std::size_t& i, const wchar_t* what) {
    std::size_t value = 0;
    while (i < conversion.size() && std::iswdigit(static_cast<wint_t>(conversion[i]))) {
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(conversion[i] - L'0'),
                                      kLongestFormatted + 1);
        ++i;
    }
    if (value > kLongestFormatted) {
        throw RuntimeError(L"formattedPrint: the " + std::wstring(what) + L" of format \"" +
                           conversion + L"\" is more than the " +
                           std::to_wstring(kLongestFormatted) + L" characters a result may have");
    }
}

// A printf conversion without its `%`: flags, width, precision and one conversion letter.
// Letters for integers (d i u x X o c) and for floats (f F e E g G a A) pick how the number is
// converted; anything else is refused rather than handed to the C library.
std::wstring checked_conversion(const std::wstring& conversion, wchar_t& letter) {
    std::size_t i = 0;
    while (i < conversion.size() && std::wcschr(L"-+ #0", conversion[i]) &&
           conversion[i] != L'\0') {
        ++i;
    }
    skip_count(conversion, i, L"width");
    if (i < conversion.size() && conversion[i] == L'.') {
        ++i;
        skip_count(conversion, i, L"precision");
    }
    if (i + 1 != conversion.size() || !std::wcschr(L"diuxXocfFeEgGaA", conversion[i])) {
        throw RuntimeError(L"formattedPrint: bad format: \"" + conversion + L"\"");
    }
    letter = conversion[i];
    return L"%" + conversion;
}

// `formattedPrint value format:"5.2f"`: a number printed with a C printf conversion (given
// without its `%`); without format:, or for values that are no numbers, the value as
// `as string` shows it.
Value* formatted_print_cf(Value** args, int count) {
    positional(L"formattedPrint", args, count, 1);
    Value* format = key_arg(args, count, Name::intern(L"format"));
    if (format == &unsupplied || !is_number(args[0])) {
        return new String(value_as_text(args[0]));
    }
    wchar_t letter = 0;
    const std::wstring conversion =
        checked_conversion(string_arg(format, L"formattedPrint format:")->text, letter);
    wchar_t buffer[kLongestFormatted + 1];
    int written = 0;
    if (std::wcschr(L"diuxXoc", letter)) {
        if (std::wcschr(L"di", letter)) {
            written =
                std::swprintf(buffer, kLongestFormatted + 1,
                              (conversion.substr(0, conversion.size() - 1) + L"lld").c_str(),
                              is_integral(args[0]) ? integral_value(args[0])
                                                   : static_cast<long long>(args[0]->to_float()));
        } else {
            const auto v = static_cast<unsigned long long>(
                is_integral(args[0]) ? integral_value(args[0])
                                     : static_cast<long long>(args[0]->to_float()));
            std::wstring c = conversion.substr(0, conversion.size() - 1) + L"ll" + letter;
            if (letter == L'c') {
                c = conversion;
                written =
                    std::swprintf(buffer, kLongestFormatted + 1, c.c_str(), static_cast<wint_t>(v));
            } else {
                written = std::swprintf(buffer, kLongestFormatted + 1, c.c_str(), v);
            }
        }
    } else {
        const double v = is_float(args[0])
                             ? static_cast<double>(static_cast<Float*>(args[0])->value)
                             : static_cast<double>(integral_value(args[0]));
        written = std::swprintf(buffer, kLongestFormatted + 1, conversion.c_str(), v);
    }
    if (written < 0) {
        throw RuntimeError(L"formattedPrint: result too long for format: \"" + conversion + L"\"");
    }
    return new String(std::wstring(buffer, static_cast<std::size_t>(written)));
}

}  // namespace

void define_string_builtins() {
    define_primitive(L"filterString", filter_string_cf);
    define_primitive(L"substituteString", substitute_string_cf);
    define_primitive(L"matchPattern", match_pattern_cf);
    define_primitive(L"trimLeft", trim_left_cf);
    define_primitive(L"trimRight", trim_right_cf);
    define_primitive(L"isSpace", is_space_cf);
    define_primitive(L"formattedPrint", formatted_print_cf);
}

}  // namespace mxs::detail
