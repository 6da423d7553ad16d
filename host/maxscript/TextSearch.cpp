#include "host/maxscript/TextSearch.h"
#include "host/maxscript/NativeLoops.h"

#include <algorithm>

namespace mxs::detail {

TextSearch::TextSearch(std::wstring p) : piece(std::move(p)), border(piece.size(), 0) {
    for (std::size_t k = 1, b = 0; k < piece.size(); ++k) {
        while (b > 0 && piece[k] != piece[b]) {
            b = border[b - 1];
        }
        if (piece[k] == piece[b]) {
            ++b;
        }
        border[k] = b;
    }
}

std::size_t TextSearch::find(const std::wstring& text, std::size_t from, std::size_t end) const {
    end = std::min(end, text.size());
    const std::size_t m = piece.size();
    if (from > end || end - from < m) {
        return std::wstring::npos;
    }
    if (m == 0) {
        return from;
    }
    for (std::size_t i = from, matched = 0; i < end; ++i) {
        check_clock_at(i - from);
        while (matched > 0 && text[i] != piece[matched]) {
            matched = border[matched - 1];
        }
        if (text[i] == piece[matched]) {
            ++matched;
        }
        if (matched == m) {
            return i + 1 - m;
        }
    }
    return std::wstring::npos;
}

}  // namespace mxs::detail
