// Finding a piece of text in a longer one in time linear in both (Knuth-Morris-Pratt). The
// library's search compares the piece afresh at each place, so a long piece that almost
// matches everywhere (a million "a"s searched for thirty thousand "a"s and a "b") takes
// seconds; here it takes one pass. The search looks at the script's clock as it goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mxs::detail {

class TextSearch {
public:
    explicit TextSearch(std::wstring piece);

    // Where the piece first lies wholly inside text[from, end), or npos. An empty piece is
    // found at `from` (when from <= end).
    std::size_t find(const std::wstring& text, std::size_t from = 0,
                     std::size_t end = std::wstring::npos) const;
    std::size_t size() const { return piece.size(); }

private:
    std::wstring piece;
    // border[k]: the length of the longest proper border of piece[0, k].
    std::vector<std::size_t> border;
};

}  // namespace mxs::detail
