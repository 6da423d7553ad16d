#include "host/app/seeds/QuotedInput.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// The code point of the UTF-8 sequence at text[at] and its length in bytes; a byte that starts
// no valid sequence (or an overlong or surrogate one) is U+FFFD of length 1.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return {U'\uFFFD', 1};
    }
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {U'\uFFFD', 1};
        }
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {U'\uFFFD', 1};
    }
    return {code, length};
}

// Characters that change what a terminal shows, or show nothing themselves.
bool ShownAsCode(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF || c == 0xFFFD ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string QuotedInput(std::string_view utf8) {
    std::string quoted = "\"";
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; at < utf8.size() && characters < kLongestQuotedInput; ++characters) {
        const auto [code, length] = DecodeAt(utf8, at);
        if (ShownAsCode(code)) {
            char text[16];
            std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
            quoted += text;
        } else {
            quoted.append(utf8.substr(at, length));
        }
        at += length;
    }
    return quoted + (at < utf8.size() ? "\"..." : "\"");
}
