#include "host/maxscript/PrintedText.h"

#include <cwchar>

#include "host/maxscript/NativeLoops.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

// How much of a value an error message shows.
constexpr std::size_t kLongestValueInMessage = 1000;

// Thrown by MessageText when it is full: ends the printing, which may have far more to walk.
struct MessageFull {};

class MessageText : public PrintedText {
public:
    MessageText() : PrintedText(kLongestValueInMessage) {}

private:
    [[noreturn]] void full() override { throw MessageFull{}; }
};

}  // namespace

void PrintedText::puts(const MCHAR* text) {
    // A value that holds the same parts many times prints for seconds before it reaches the
    // limit: the clock runs meanwhile.
    check_clock_at(pieces++);
    const std::size_t length = std::wcslen(text);
    if (buffer.size() + length > longest) {
        buffer.append(text, longest - buffer.size());
        full();
    }
    buffer.append(text, length);
}

void PrintedText::full() {
    throw RuntimeError(L"String too long: more than " + std::to_wstring(longest) + L" characters");
}

std::wstring printed_value(Value* v) {
    PrintedText s;
    v->sprin1(&s);
    return s.text();
}

std::wstring value_as_text(Value* v) {
    PrintedText s;
    v->sprint(&s);
    return s.text();
}

}  // namespace mxs::detail

std::wstring printed_for_message(Value* v) {
    mxs::detail::MessageText s;
    try {
        v->sprin1(&s);
    } catch (const mxs::detail::MessageFull&) {
        return s.text() + L"...";
    }
    return s.text();
}
