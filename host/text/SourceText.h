// Text files as the host reads scripts and other text it did not write itself: UTF-16 when the
// file starts with a UTF-16 byte-order mark (little- or big-endian), UTF-8 when it starts with
// the UTF-8 mark or is valid UTF-8 throughout, and otherwise the system code page, Windows-1252
// (the Western code page text editors on Windows save in), one character per byte. The
// encoding is decided per file; the mark is not part of the text.
#pragma once

#include <string>

enum class SourceEncoding { Utf8, Utf8WithMark, Utf16Le, Utf16Be, CodePage };

struct DecodedSource {
    std::wstring text;
    SourceEncoding encoding = SourceEncoding::Utf8;
    // For a file with the UTF-8 mark: the byte offset of the first sequence that is no UTF-8
    // (it becomes U+FFFD), else std::string::npos. Files without a mark that are not valid
    // UTF-8 are read in the code page instead, where every byte is a character.
    std::size_t firstInvalid = std::string::npos;
};

DecodedSource DecodeSourceText(const std::string& bytes);

// The character of one byte in Windows-1252. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value, as Windows
// itself converts them.
wchar_t Windows1252Character(unsigned char byte);
