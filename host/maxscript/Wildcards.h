// Wildcard patterns as matchPattern and getFiles take them: `*` matches any run of characters
// (also none), `?` any one character; everything else matches itself.
#pragma once

#include <string>

namespace mxs::detail {

// Linear in the text for patterns without `?` between stars; the clock is checked meanwhile.
bool wildcard_match(const std::wstring& text, const std::wstring& pattern);

}  // namespace mxs::detail
