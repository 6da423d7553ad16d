// A .NET regular expression compiled by PCRE2 (32-bit code units: a script's wide string is
// matched as it is). PCRE2's syntax covers .NET's: lookbehind, atomic groups, inline options,
// named groups (?<name>...) and (?'name'...), \k<name>, conditionals, \A, \z, \Z. Not
// supported: balancing groups, character class subtraction, RightToLeft.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 32
#endif
#include <pcre2.h>

namespace dotnet {

// RegexOptions values.
namespace RegexOptions {
constexpr std::int64_t kIgnoreCase = 1;
constexpr std::int64_t kMultiline = 2;
constexpr std::int64_t kExplicitCapture = 4;
constexpr std::int64_t kSingleline = 16;
constexpr std::int64_t kIgnorePatternWhitespace = 32;
constexpr std::int64_t kRightToLeft = 64;
}  // namespace RegexOptions

// Groups may nest this deep; PCRE2 compiles deeper nesting too, but its own default is 250.
constexpr std::uint32_t kDeepestGroupNesting = 1000;

struct CompiledRegex {
    std::shared_ptr<pcre2_code> code;
    bool jit = false;  // compiled to machine code as well
    // PCRE2's group number of each .NET group: .NET numbers the unnamed groups first, then the
    // named ones, each in the order they open; group 0 is the whole match.
    std::vector<std::uint32_t> pcre_group;
    // .NET's group numbers by name, for Groups["name"] and ${name}.
    std::map<std::wstring, int> names;
    int group_count() const { return static_cast<int>(pcre_group.size()) - 1; }
};

// Raises NetException (ArgumentException's text, naming the pattern) for a pattern that is no
// .NET pattern or uses what is not supported.
CompiledRegex compile_regex(const std::wstring& pattern, std::int64_t options);

}  // namespace dotnet
