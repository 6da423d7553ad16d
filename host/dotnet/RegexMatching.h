// Matching a compiled .NET pattern over a script's text: each search is bounded in steps and
// memory (a pattern that backtracks exponentially ends with .NET's timeout error), and a run of
// searches stops when the script is interrupted or its time limit is reached. Replacement
// patterns are applied as .NET applies them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/dotnet/RegexPattern.h"

namespace dotnet {

struct GroupSpan {
    bool matched = false;
    std::size_t position = 0;
    std::size_t length = 0;
};
// The groups of one match, group 0 (the whole match) first.
using MatchSpans = std::vector<GroupSpan>;

// Up to `most` matches of `pattern` in `input` from `from` on, in order, as .NET finds them:
// after an empty match the next search starts one character further on. Raises NetException
// for a search that takes too many steps or too much memory, SignalException when the script
// is asked to stop.
std::vector<MatchSpans> find_matches(const CompiledRegex& pattern, const std::wstring& input,
                                     std::size_t from, std::size_t most);

// `input` with every match of `pattern` replaced by `replacement`, a .NET replacement pattern:
// $1 and ${1}, ${name}, $0 and $&, $`, $', $+, $_ and $$; a reference to a group the pattern
// does not have stays as written. Raises NetException (.NET's ArgumentException text) for a
// group number past Int32.MaxValue, and for a result longer than a string may be.
std::wstring replace_matches(const CompiledRegex& pattern, const std::wstring& input,
                             const std::wstring& replacement);

}  // namespace dotnet
