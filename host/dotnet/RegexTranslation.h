// .NET regular expressions on top of the standard library's ECMAScript grammar, where the two
// coincide: classes, quantifiers (greedy and lazy), alternation, groups, lookahead, back
// references, \d \w \s \b. Translated: named groups (?<name>...) and (?'name'...) and their
// references \k<name>; \A, \z and \Z; a leading (?i); the Singleline option (a dot that matches
// new lines). Not supported (the pattern is refused with .NET's
// ArgumentException): lookbehind, atomic groups, conditionals, inline options elsewhere than at
// the start, balancing groups, RightToLeft.
#pragma once

#include <map>
#include <regex>
#include <string>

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

// The standard library compiles a pattern by recursive descent, a few frames per character and
// per group level, and gives up past 100,000 engine states (about as many characters): longer
// or more deeply nested patterns are refused before they are compiled.
constexpr std::size_t kLongestPattern = 32768;
constexpr std::size_t kDeepestGroupNesting = 1000;

struct TranslatedRegex {
    std::wregex regex;
    std::wstring text;  // the pattern in the standard library's grammar
    // Group numbers by name, for Groups["name"] and ${name}.
    std::map<std::wstring, int> names;
};

// Raises NetException (ArgumentException's text, naming the pattern) for a pattern that is no
// .NET pattern or uses what is not supported, or one longer or nested more deeply than the
// limits above.
TranslatedRegex translate_regex(const std::wstring& pattern, std::int64_t options);

}  // namespace dotnet
