// A piece of a user's input (a cell of a key file) shown in a message as scripts show text in
// theirs: quoted, each control character, byte-order mark or direction mark as its code
// ("U+001B") so that nothing in it acts on the terminal or hides, a byte that is no UTF-8 as
// U+FFFD, and cut after kLongestQuotedInput characters ("..." marks the cut).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kLongestQuotedInput = 1000;

std::string QuotedInput(std::string_view utf8);
