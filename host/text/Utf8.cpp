#include "host/text/Utf8.h"

#include <cstdint>
#include <type_traits>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends c in UTF-16 units to a string of 16-bit characters (char16_t, or wchar_t on Windows).
template <class String>
void AppendUtf16(char32_t c, String& out) {
    using Unit = typename String::value_type;
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<Unit>(0xD800 + (c >> 10));
        out += static_cast<Unit>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<Unit>(c);
    }
}

// Decodes the sequence at bytes[i]: the character and the number of bytes it took, or
// kReplacement and the length of the faulty part (at least 1) when it is no UTF-8.
char32_t DecodeAt(const std::string& bytes, std::size_t i, std::size_t& length, bool& valid) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t expected;
    char32_t c;
    char32_t minimum;
    if (lead < 0x80) {
        length = 1;
        valid = true;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        expected = 2, c = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        expected = 3, c = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        expected = 4, c = lead & 0x07u, minimum = 0x10000;
    } else {
        length = 1;
        valid = false;
        return kReplacement;
    }
    length = 1;
    while (length < expected && i + length < bytes.size()) {
        const auto next = static_cast<unsigned char>(bytes[i + length]);
        if ((next & 0xC0) != 0x80) {
            break;
        }
        c = (c << 6) | (next & 0x3Fu);
        ++length;
    }
    valid = length == expected && c >= minimum && IsScalarValue(c);
    return valid ? c : kReplacement;
}

template <class String, class Append>
String Decode(const std::string& bytes, std::size_t* firstInvalid, Append append) {
    String out;
    out.reserve(bytes.size());
    std::size_t first = kUtf8AllValid;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 0;
        bool valid = false;
        const char32_t c = DecodeAt(bytes, i, length, valid);
        if (!valid && first == kUtf8AllValid) {
            first = i;
        }
        append(c, out);
        i += length;
    }
    if (firstInvalid) {
        *firstInvalid = first;
    }
    return out;
}

}  // namespace

std::string ToUtf8(const std::wstring& text, std::size_t* firstInvalid) {
    std::string out;
    out.reserve(text.size());
    std::size_t first = kUtf8AllValid;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        // Where wchar_t is a UTF-16 unit, a surrogate pair is one character.
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                const auto low = static_cast<char32_t>(static_cast<char16_t>(text[i + 1]));
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if (!IsScalarValue(c)) {
            if (first == kUtf8AllValid) {
                first = i;
            }
            c = kReplacement;
        }
        AppendUtf8(c, out);
    }
    if (firstInvalid) {
        *firstInvalid = first;
    }
    return out;
}

std::wstring FromUtf8(const std::string& bytes, std::size_t* firstInvalid) {
    return Decode<std::wstring>(bytes, firstInvalid, [](char32_t c, std::wstring& out) {
        if constexpr (sizeof(wchar_t) == 2) {
            AppendUtf16(c, out);
        } else {
            out += static_cast<wchar_t>(c);
        }
    });
}

std::u16string Utf16FromUtf8(const std::string& bytes, std::size_t* firstInvalid) {
    return Decode<std::u16string>(bytes, firstInvalid,
                                  [](char32_t c, std::u16string& out) { AppendUtf16(c, out); });
}
