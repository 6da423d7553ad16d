// Conversions of the host's wide string.
#include "strclass.h"

#include <cstring>

namespace {

// Windows-1252 bytes 0x80 .. 0x9F; the five bytes the code page leaves undefined map to the
// control characters of the same value, as Windows converts them.
constexpr wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

WStr WStr::FromACP(const char* string, std::size_t length) {
    if (string == nullptr) {
        return WStr();
    }
    if (length == std::size_t(-1)) {
        length = std::strlen(string);
    }
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto code = static_cast<unsigned char>(string[i]);
        wide += (code >= 0x80 && code < 0xA0) ? kCp1252High[code - 0x80] : wchar_t{code};
    }
    return WStr(wide);
}
