// String values: mutable text; `==` on strings is case-sensitive.
#pragma once

#include <cstddef>
#include <string>

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_String;

// The longest text `+` and `append` build: a doubling loop must end in a script error, not in
// the machine running out of memory.
constexpr std::size_t kLongestString = std::size_t{1} << 26;

class ScripterExport String : public Value {
public:
    explicit String(const MCHAR* init);
    explicit String(std::wstring init);
    std::wstring text;
    const MCHAR* to_string() override { return text.c_str(); }
    // Changes the character at `index` (0-based, below text.size()) in place: every variable
    // holding this string sees the change. The one place that writes into a string's text.
    void set_char_at(std::size_t index, wchar_t c);
    void sprin1(CharStream* s) override;
    void sprint(CharStream* s) override { s->puts(text); }

protected:
    String(ValueMetaClass* class_tag, std::wstring init);
};

inline bool is_string(const Value* v) {
    return v->tag == &class_tag_String;
}
