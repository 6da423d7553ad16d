// Values printed into memory. A value can print to far more text than it holds (an array
// holding one long string a million times, arrays that share their parts print each part
// every time it is met), so every text built by printing has a bound: the longest string
// where a script asked for a string (`as string`, `format`, `print`), a short excerpt in an
// error message.
#pragma once

#include <cstddef>
#include <string>

#include "maxscript/maxscript.h"

namespace mxs::detail {

// Collects printed text up to `limit` characters. Text past the limit raises the script error
// "String too long" (and so stops the printing); see also printed_for_message.
class PrintedText : public CharStream {
public:
    explicit PrintedText(std::size_t limit = kLongestString) : longest(limit) {}
    void puts(const MCHAR* text) override;
    using CharStream::puts;
    const std::wstring& text() const { return buffer; }

protected:
    // Called instead of growing past the limit: raises the script error.
    [[noreturn]] virtual void full();
    std::wstring buffer;
    std::size_t longest;
    std::size_t pieces = 0;  // written so far
};

// `v` as print shows it (quoted strings), or as `as string` shows it, bounded as PrintedText.
std::wstring printed_value(Value* v);
std::wstring value_as_text(Value* v);

}  // namespace mxs::detail
