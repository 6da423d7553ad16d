// One limit for every string a script can reach, however it is made: a .NET member that
// builds text (a file read whole, a replacement, a builder, padding) refuses to go past the
// length script strings may have, so that a doubling loop ends in an error the script can
// catch rather than in the machine running out of memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace dotnet {

// The longest .NET string: the script strings' limit (kLongestString).
std::size_t longest_net_string();

// Raises NetException, naming the limit, when a string of `length` characters is too long.
void check_string_length(std::size_t length);

// `to += more`, refused as check_string_length refuses a string too long.
void append_within_limit(std::wstring& to, const std::wstring& more);

// `text` with every `from` replaced by `to`, left to right, in one pass. Raises NetException
// for an empty `from` (.NET's) and for a result too long.
std::wstring replaced_within_limit(const std::wstring& text, const std::wstring& from,
                                   const std::wstring& to);

// A file read whole as text: refused before it is read when it holds more bytes than the
// longest string could take in UTF-8 (four per character). A file whose size cannot be read
// passes, for its reading to report why.
void check_file_text_size(const std::filesystem::path& file);
// Its bytes, before they are decoded: refused when they hold too many characters.
void check_utf8_text_length(const std::string& bytes);

}  // namespace dotnet
