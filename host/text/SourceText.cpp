#include "host/text/SourceText.h"

#include "host/text/Utf8.h"

namespace {

// 0x80 to 0x9F; every other byte is the Latin-1 character of its value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool StartsWith(const std::string& bytes, const char* mark, std::size_t n) {
    return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
}

// UTF-16 code units from `from` on, in the given byte order, as wide characters: pairs of
// surrogates combine where wchar_t has 32 bits; a lone surrogate or an odd last byte becomes
// U+FFFD.
std::wstring FromUtf16(const std::string& bytes, std::size_t from, bool bigEndian) {
    std::wstring text;
    text.reserve((bytes.size() - from) / 2);
    auto unit = [&](std::size_t at) {
        const auto b0 = static_cast<unsigned char>(bytes[at]);
        const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    std::size_t at = from;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t u = unit(at);
        if (u >= 0xD800 && u < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                if constexpr (sizeof(wchar_t) == 2) {
                    text += static_cast<wchar_t>(u);
                    text += static_cast<wchar_t>(low);
                } else {
                    text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                }
                at += 2;
                continue;
            }
        }
        text += u >= 0xD800 && u < 0xE000 ? L'\xFFFD' : static_cast<wchar_t>(u);
    }
    if (at < bytes.size()) {
        text += L'\xFFFD';
    }
    return text;
}

}  // namespace

wchar_t Windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? static_cast<wchar_t>(kWindows1252High[byte - 0x80])
                                       : static_cast<wchar_t>(byte);
}

DecodedSource DecodeSourceText(const std::string& bytes) {
    DecodedSource out;
    if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2)) {
        const bool bigEndian = bytes[0] == '\xFE';
        out.encoding = bigEndian ? SourceEncoding::Utf16Be : SourceEncoding::Utf16Le;
        out.text = FromUtf16(bytes, 2, bigEndian);
        return out;
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        out.encoding = SourceEncoding::Utf8WithMark;
        std::size_t invalid = kUtf8AllValid;
        out.text = FromUtf8(bytes.substr(3), &invalid);
        out.firstInvalid = invalid == kUtf8AllValid ? std::string::npos : invalid + 3;
        return out;
    }
    std::size_t invalid = kUtf8AllValid;
    out.text = FromUtf8(bytes, &invalid);
    if (invalid == kUtf8AllValid) {
        return out;
    }
    out.encoding = SourceEncoding::CodePage;
    out.text.assign(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.text[i] = Windows1252Character(static_cast<unsigned char>(bytes[i]));
    }
    return out;
}
