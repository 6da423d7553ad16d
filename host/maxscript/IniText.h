// A profile (INI) file's lines in the file's own encoding: UTF-16 with a byte-order mark (as the
// host's own profile files are, little- or big-endian), UTF-8 with or without one, else the
// system's code page (Latin-1 here, one character per byte). Each line read keeps the bytes it
// had, so that a file written back differs only in the lines that were changed, inserted or
// removed; those are written in the file's encoding with the line end the file uses.
#pragma once

#include <string>
#include <vector>

namespace mxs::detail {

class IniText {
public:
    enum class Encoding { Utf8, Utf8WithMark, Utf16Le, Utf16Be, CodePage };

    // A new, empty file: UTF-8 without a mark, lines ending in CR LF as the host's own do.
    IniText() = default;
    // The lines of a file's bytes.
    explicit IniText(const std::string& bytes);

    std::size_t size() const { return lines.size(); }
    const std::wstring& text(std::size_t line) const { return lines[line].text; }
    Encoding encoding() const { return kind; }

    // Whether the file's encoding can hold `s` (a code-page file holds only its 256 characters).
    bool can_hold(const std::wstring& s) const;

    void replace(std::size_t line, const std::wstring& text);
    void insert(std::size_t line, const std::wstring& text);
    void erase(std::size_t first, std::size_t last);

    // The whole file: the mark, then each line as read or, when changed, encoded anew.
    std::string bytes() const;

private:
    struct Line {
        std::wstring text;  // without its line end
        std::string raw;    // the bytes read, line end included; empty when changed or new
        bool ended = true;  // whether `raw` ends with a line feed (a file's last line may not)
    };

    std::string encoded(const std::wstring& s) const;
    std::wstring decoded(const std::string& raw) const;
    // Where the line starting at `from` ends (past its line feed), in the file's code units.
    std::size_t line_end(const std::string& bytes, std::size_t from) const;

    Encoding kind = Encoding::Utf8;
    std::string mark;
    std::wstring newline = L"\r\n";
    std::vector<Line> lines;
};

}  // namespace mxs::detail
