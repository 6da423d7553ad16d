// String values: mutable text; `==` on strings is case-sensitive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_String;

// The longest text `+` and `append` build: a doubling loop must end in a script error, not in
// the machine running out of memory.
constexpr std::size_t kLongestString = std::size_t{1} << 26;

// The characters of a String. `s = s + "x"` in a loop must not copy the whole text each turn,
// yet the old value stays what it was (another variable may hold it), so texts share buffers:
// joining onto a text that ends where its buffer's characters end appends to the buffer in
// place (amortised constant time) and the new text sees one more stretch of it, while the old
// text keeps seeing only its own length. A text that is changed in place gets a buffer of its
// own first (copy on write).
//
// str() and c_str() hand out the buffer itself; after that the buffer is never appended to in
// place again, so what they returned stays this text's characters until the text itself is
// changed. view(), size() and indexing hand out nothing that outlives the call's use.
class ScripterExport StringText {
public:
    StringText() = default;
    StringText(const MCHAR* init);  // NOLINT: texts are assigned from literals
    StringText(std::wstring init);  // NOLINT: and from standard strings
    explicit StringText(std::wstring_view init);
    StringText(const StringText& other);
    StringText& operator=(const StringText& other);
    ~StringText();

    std::size_t size() const { return count; }
    std::size_t length() const { return count; }
    bool empty() const { return count == 0; }
    MCHAR operator[](std::size_t i) const { return view()[i]; }
    std::wstring_view view() const;
    const MCHAR* begin() const { return view().data(); }
    const MCHAR* end() const { return view().data() + count; }

    const std::wstring& str() const;
    operator const std::wstring&() const { return str(); }  // NOLINT: reads as a std::wstring
    const MCHAR* c_str() const { return str().c_str(); }
    const MCHAR* data() const { return c_str(); }

    int compare(const StringText& other) const { return view().compare(other.view()); }
    std::wstring substr(std::size_t pos, std::size_t n = std::wstring::npos) const {
        return std::wstring(view().substr(pos, n));
    }
    std::size_t find(std::wstring_view what, std::size_t pos = 0) const {
        return view().find(what, pos);
    }
    std::size_t find(MCHAR c, std::size_t pos = 0) const { return view().find(c, pos); }

    // This text followed by `more`, sharing this text's buffer when it can.
    StringText joined(std::wstring_view more) const;

    // Changes the characters in place: `change` gets a std::wstring in a buffer of this
    // text's own, and may change its length too.
    template <typename Change>
    void edit(Change change) {
        std::wstring& chars = own_for_edit();
        const std::size_t capacity = chars.capacity();
        change(chars);
        count = chars.size();
        note_growth(capacity);
    }
    StringText& operator+=(std::wstring_view more);
    StringText& operator+=(const StringText& more);

    // Bytes of buffer this text accounts for: its share of a shared buffer.
    std::size_t owned_bytes() const;

private:
    struct Buffer;
    void release();
    // Makes the buffer this text's own and exactly its characters.
    void own() const;
    std::wstring& own_for_edit();
    // Counts what an edit added to the buffer toward the collector's next collection.
    void note_growth(std::size_t capacity_before);

    mutable Buffer* buffer = nullptr;
    std::size_t count = 0;
};

inline bool operator==(const StringText& a, const StringText& b) {
    return a.view() == b.view();
}
inline bool operator!=(const StringText& a, const StringText& b) {
    return !(a == b);
}
inline bool operator==(const StringText& a, const std::wstring& b) {
    return a.view() == std::wstring_view(b);
}
inline bool operator==(const StringText& a, const MCHAR* b) {
    return a.view() == std::wstring_view(b);
}
inline std::wstring operator+(const std::wstring& a, const StringText& b) {
    return a + b.str();
}
inline std::wstring operator+(const MCHAR* a, const StringText& b) {
    return a + b.str();
}
inline std::wstring operator+(const StringText& a, const std::wstring& b) {
    return a.str() + b;
}
inline std::wstring operator+(const StringText& a, const MCHAR* b) {
    return a.str() + b;
}

class ScripterExport String : public Value {
public:
    explicit String(const MCHAR* init);
    explicit String(std::wstring init);
    explicit String(StringText init);
    StringText text;
    const MCHAR* to_string() override { return text.c_str(); }
    // Changes the character at `index` (0-based, below text.size()) in place: every variable
    // holding this string sees the change. The one place that writes into a string's text.
    void set_char_at(std::size_t index, wchar_t c);
    void sprin1(CharStream* s) override;
    void sprint(CharStream* s) override { s->puts(text); }
    std::size_t owned_bytes() const override { return text.owned_bytes(); }

protected:
    String(ValueMetaClass* class_tag, std::wstring init);
};

inline bool is_string(const Value* v) {
    return v->tag == &class_tag_String;
}
