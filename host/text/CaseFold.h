// Names compared without regard to case, folded one way for the whole host: script identifiers,
// property and parameter names, and the .NET bridge's type and member names.
#pragma once

#include <cwctype>
#include <string>
#include <string_view>

namespace case_fold {

// One character folded; ASCII (nearly every identifier) without the locale's table.
inline wchar_t fold_char(wchar_t c) {
    if (c < 0x80) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    }
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

inline std::wstring fold_case(const std::wstring& s) {
    std::wstring out(s);
    for (wchar_t& c : out) {
        c = fold_char(c);
    }
    return out;
}

// `text` folded into `out`, reusing its storage.
inline void fold_case_into(const wchar_t* text, std::wstring& out) {
    out.clear();
    for (; *text != L'\0'; ++text) {
        out.push_back(fold_char(*text));
    }
}

// Whether two texts are the same name: equal once folded, compared without folding copies.
inline bool same_name(std::wstring_view a, const wchar_t* b) {
    for (const wchar_t c : a) {
        if (*b == L'\0' || (c != *b && fold_char(c) != fold_char(*b))) {
            return false;
        }
        ++b;
    }
    return *b == L'\0';
}

}  // namespace case_fold
