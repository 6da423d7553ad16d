#include "host/maxscript/Wildcards.h"

#include <vector>

#include "host/maxscript/NativeLoops.h"
#include "host/maxscript/TextSearch.h"

namespace mxs::detail {

namespace {

bool same_at(const std::wstring& s, std::size_t at, const std::wstring& piece) {
    for (std::size_t k = 0; k < piece.size(); ++k) {
        if (piece[k] != L'?' && piece[k] != s[at + k]) {
            return false;
        }
    }
    return true;
}

// Where `piece` (no stars) first occurs in s[from, end), or npos. A piece without `?` is found
// in time linear in the text; one with `?` is tried at each position.
std::size_t find_piece(const std::wstring& s, std::size_t from, std::size_t end,
                       const std::wstring& piece) {
    const std::size_t m = piece.size();
    if (m == 0) {
        return from;
    }
    if (end < from || end - from < m) {
        return std::wstring::npos;
    }
    if (piece.find(L'?') != std::wstring::npos) {
        for (std::size_t at = from; at + m <= end; ++at) {
            check_clock_at(at - from);
            if (same_at(s, at, piece)) {
                return at;
            }
        }
        return std::wstring::npos;
    }
    return TextSearch(piece).find(s, from, end);
}

}  // namespace

// The pieces between stars must appear in order. The first is anchored at the start and the
// last at the end; each other one is best taken where it first occurs after the one before,
// since an earlier place leaves more room for the rest. So each piece is searched once.
bool wildcard_match(const std::wstring& s, const std::wstring& p) {
    std::vector<std::wstring> pieces(1);
    for (wchar_t c : p) {
        if (c == L'*') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    const std::wstring& first = pieces.front();
    if (pieces.size() == 1) {
        return s.size() == first.size() && same_at(s, 0, first);
    }
    const std::wstring& last = pieces.back();
    if (first.size() + last.size() > s.size() || !same_at(s, 0, first) ||
        !same_at(s, s.size() - last.size(), last)) {
        return false;
    }
    std::size_t at = first.size();
    const std::size_t end = s.size() - last.size();
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        const std::size_t found = find_piece(s, at, end, pieces[k]);
        if (found == std::wstring::npos) {
            return false;
        }
        at = found + pieces[k].size();
    }
    return true;
}

}  // namespace mxs::detail
