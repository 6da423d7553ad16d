// One limit for every string a script can reach, however it is made: a .NET member that
// builds text (a file read whole, a replacement, a builder, padding) refuses to go past the
// length script strings may have, so that a doubling loop ends in an error the script can
// catch rather than in the machine running out of memory.
#pragma once

#include <cstddef>
#include <string>

namespace dotnet {

// The longest .NET string: the script strings' limit (kLongestString).
std::size_t longest_net_string();

// Raises NetException, naming the limit, when a string of `length` characters is too long.
void check_string_length(std::size_t length);

// `to += more`, refused as check_string_length refuses a string too long.
void append_within_limit(std::wstring& to, const std::wstring& more);

}  // namespace dotnet
