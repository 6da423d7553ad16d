#include "host/maxscript/IniText.h"

#include "host/text/Utf8.h"

namespace mxs::detail {

namespace {

bool starts_with(const std::string& bytes, const char* prefix, std::size_t n) {
    return bytes.size() >= n && bytes.compare(0, n, prefix, n) == 0;
}

// One UTF-16 code unit of `bytes` at `at` (which has two bytes there).
unsigned unit_at(const std::string& bytes, std::size_t at, bool little_endian) {
    const auto lo = static_cast<unsigned char>(bytes[at + (little_endian ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(bytes[at + (little_endian ? 1 : 0)]);
    return static_cast<unsigned>(lo) | (static_cast<unsigned>(hi) << 8u);
}

void append_unit(std::string& out, unsigned unit, bool little_endian) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>((unit >> 8) & 0xFF);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
}

}  // namespace

IniText::IniText(const std::string& bytes) {
    if (starts_with(bytes, "\xFF\xFE", 2)) {
        kind = Encoding::Utf16Le;
        mark = bytes.substr(0, 2);
    } else if (starts_with(bytes, "\xFE\xFF", 2)) {
        kind = Encoding::Utf16Be;
        mark = bytes.substr(0, 2);
    } else if (starts_with(bytes, "\xEF\xBB\xBF", 3)) {
        kind = Encoding::Utf8WithMark;
        mark = bytes.substr(0, 3);
    } else {
        std::size_t invalid = kUtf8AllValid;
        FromUtf8(bytes, &invalid);
        kind = invalid == kUtf8AllValid ? Encoding::Utf8 : Encoding::CodePage;
    }
    bool any_crlf = false;
    for (std::size_t start = mark.size(); start < bytes.size();) {
        const std::size_t end = line_end(bytes, start);
        Line line{decoded(bytes.substr(start, end - start)), bytes.substr(start, end - start),
                  true};
        const std::size_t cut = line.text.find_last_not_of(L"\r\n");
        const std::wstring ending = line.text.substr(cut == std::wstring::npos ? 0 : cut + 1);
        any_crlf = any_crlf || ending == L"\r\n";
        line.ended = !ending.empty() && ending.back() == L'\n';
        line.text.erase(line.text.size() - ending.size());
        if (ending == L"\r") {
            line.text += L'\r';  // a lone carriage return is part of the line
        }
        lines.push_back(std::move(line));
        start = end;
    }
    if (!lines.empty() && !any_crlf) {
        newline = L"\n";
    }
}

std::size_t IniText::line_end(const std::string& bytes, std::size_t from) const {
    if (kind == Encoding::Utf16Le || kind == Encoding::Utf16Be) {
        const bool le = kind == Encoding::Utf16Le;
        for (std::size_t at = from; at + 1 < bytes.size(); at += 2) {
            if (unit_at(bytes, at, le) == L'\n') {
                return at + 2;
            }
        }
        return bytes.size();
    }
    const std::size_t lf = bytes.find('\n', from);
    return lf == std::string::npos ? bytes.size() : lf + 1;
}

std::wstring IniText::decoded(const std::string& raw) const {
    std::wstring out;
    switch (kind) {
        case Encoding::Utf8:
        case Encoding::Utf8WithMark:
            return FromUtf8(raw);
        case Encoding::CodePage:
            for (const char c : raw) {
                out += static_cast<wchar_t>(static_cast<unsigned char>(c));
            }
            return out;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            break;
    }
    const bool le = kind == Encoding::Utf16Le;
    for (std::size_t at = 0; at + 1 < raw.size(); at += 2) {
        const unsigned unit = unit_at(raw, at, le);
        if constexpr (sizeof(wchar_t) == 4) {
            // A surrogate pair is one character; a lone surrogate stays as it was.
            if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < raw.size()) {
                const unsigned next = unit_at(raw, at + 2, le);
                if (next >= 0xDC00 && next < 0xE000) {
                    out +=
                        static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                    at += 2;
                    continue;
                }
            }
        }
        out += static_cast<wchar_t>(unit);
    }
    return out;
}

std::string IniText::encoded(const std::wstring& s) const {
    std::string out;
    switch (kind) {
        case Encoding::Utf8:
        case Encoding::Utf8WithMark:
            return ToUtf8(s);
        case Encoding::CodePage:
            for (const wchar_t c : s) {
                out += static_cast<char>(static_cast<unsigned char>(c));
            }
            return out;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            break;
    }
    const bool le = kind == Encoding::Utf16Le;
    for (const wchar_t c : s) {
        const auto code = static_cast<unsigned>(c);
        if (code > 0xFFFF) {
            append_unit(out, 0xD800 + ((code - 0x10000) >> 10), le);
            append_unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), le);
        } else {
            append_unit(out, static_cast<unsigned>(code), le);
        }
    }
    return out;
}

bool IniText::can_hold(const std::wstring& s) const {
    if (kind != Encoding::CodePage) {
        return true;
    }
    for (const wchar_t c : s) {
        if (static_cast<unsigned long>(c) > 0xFF) {
            return false;
        }
    }
    return true;
}

void IniText::replace(std::size_t line, const std::wstring& text) {
    lines[line] = Line{text, "", true};
}

void IniText::insert(std::size_t line, const std::wstring& text) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), Line{text, "", true});
}

void IniText::erase(std::size_t first, std::size_t last) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(last));
}

std::string IniText::bytes() const {
    std::string out = mark;
    const std::string line_break = encoded(newline);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.raw.empty()) {
            out += encoded(line.text) + line_break;
            continue;
        }
        out += line.raw;
        // A last line without its line end gets one when lines now follow it.
        if (!line.ended && i + 1 < lines.size()) {
            out += line_break;
        }
    }
    return out;
}

}  // namespace mxs::detail
