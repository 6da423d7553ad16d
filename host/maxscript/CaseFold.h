// Identifiers, names and property names compare without regard to case.
#pragma once

#include <cwctype>
#include <string>

namespace mxs::detail {

inline std::wstring fold_case(const std::wstring& s) {
    std::wstring out(s);
    for (wchar_t& c : out) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return out;
}

}  // namespace mxs::detail
