#include "host/maxscript/Wildcards.h"

namespace mxs::detail {

bool wildcard_match(const std::wstring& s, const std::wstring& p) {
    std::size_t si = 0;
    std::size_t pi = 0;
    std::size_t star = std::wstring::npos;
    std::size_t star_s = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == L'*') {
            star = pi++;
            star_s = si;
        } else if (pi < p.size() && (p[pi] == L'?' || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (star != std::wstring::npos) {
            pi = star + 1;
            si = ++star_s;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == L'*') {
        ++pi;
    }
    return pi == p.size();
}

}  // namespace mxs::detail
