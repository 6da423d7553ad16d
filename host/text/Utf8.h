// UTF-8 text and the host's wide strings (UTF-32 where wchar_t has 32 bits, UTF-16 where it has
// 16, as on Windows) and UTF-16 strings. Every conversion checks its input and says where the
// first fault is: a character with no UTF-8 form (a lone surrogate, a value past U+10FFFF), or
// bytes that are no UTF-8 (a stray or missing continuation byte, an overlong form, an encoded
// surrogate, a value past U+10FFFF). A fault becomes U+FFFD in the result, so that callers who
// only show text need no error path, and callers who must refuse faulty text can.
#pragma once

#include <cstddef>
#include <string>

// What the functions below report when the whole input converted cleanly.
inline constexpr std::size_t kUtf8AllValid = std::string::npos;

// The UTF-8 form of text. When firstInvalid is given, it receives the index (in wchar_t units)
// of the first character with no UTF-8 form, or kUtf8AllValid.
std::string ToUtf8(const std::wstring& text, std::size_t* firstInvalid = nullptr);

// The wide form of UTF-8 bytes. When firstInvalid is given, it receives the byte offset of the
// first sequence that is no UTF-8, or kUtf8AllValid.
std::wstring FromUtf8(const std::string& bytes, std::size_t* firstInvalid = nullptr);

// The UTF-16 form of UTF-8 bytes (what Windows resources hold), reported as FromUtf8 does.
std::u16string Utf16FromUtf8(const std::string& bytes, std::size_t* firstInvalid = nullptr);
