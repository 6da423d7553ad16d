// The shared, copy-on-write buffers behind String values (see StringText in strings.h).
#include "host/maxscript/Collector.h"
#include "maxscript/maxscript.h"

using mxs::detail::Collector;
using mxs::detail::counting_growth;

// `refs` counts the texts that use the buffer (values belong to one thread, as the collector
// does). `pinned`: str() handed out the characters, which must not grow under the reader.
struct StringText::Buffer {
    std::wstring chars;
    std::size_t refs = 1;
    bool pinned = false;
};

namespace {

const std::wstring& empty_text() {
    static const std::wstring empty;
    return empty;
}

}  // namespace

StringText::StringText(const MCHAR* init) : StringText(std::wstring(init ? init : L"")) {}

StringText::StringText(std::wstring init) : count(init.size()) {
    if (count != 0) {
        buffer = new Buffer{std::move(init)};
        Collector::note_allocated_bytes(buffer->chars.capacity() * sizeof(wchar_t));
    }
}

StringText::StringText(std::wstring_view init) : StringText(std::wstring(init)) {}

StringText::StringText(const StringText& other) : buffer(other.buffer), count(other.count) {
    if (buffer) {
        ++buffer->refs;
    }
}

StringText& StringText::operator=(const StringText& other) {
    if (other.buffer) {
        ++other.buffer->refs;
    }
    release();
    buffer = other.buffer;
    count = other.count;
    return *this;
}

StringText::~StringText() {
    release();
}

void StringText::release() {
    if (buffer && --buffer->refs == 0) {
        delete buffer;
    }
    buffer = nullptr;
}

std::wstring_view StringText::view() const {
    return buffer ? std::wstring_view(buffer->chars.data(), count) : std::wstring_view();
}

void StringText::own() const {
    if (!buffer) {
        return;
    }
    if (buffer->refs == 1) {
        buffer->chars.resize(count);  // a longer text that shared it is gone
        return;
    }
    auto* mine = new Buffer{std::wstring(buffer->chars, 0, count)};
    Collector::note_allocated_bytes(mine->chars.capacity() * sizeof(wchar_t));
    --buffer->refs;
    buffer = mine;
}

const std::wstring& StringText::str() const {
    if (!buffer) {
        return empty_text();
    }
    if (buffer->chars.size() != count) {
        own();
    }
    buffer->pinned = true;
    return buffer->chars;
}

StringText StringText::joined(std::wstring_view more) const {
    if (more.empty()) {
        return *this;
    }
    StringText out;
    if (buffer && !buffer->pinned && buffer->chars.size() == count) {
        // `more` may be this very buffer's text (`s + s`): appending could move it.
        const bool aliased = more.data() >= buffer->chars.data() &&
                             more.data() < buffer->chars.data() + buffer->chars.size();
        counting_growth(buffer->chars, [&] {
            if (aliased) {
                buffer->chars.append(std::wstring(more));
            } else {
                buffer->chars.append(more);
            }
        });
        out.buffer = buffer;
        ++buffer->refs;
    } else {
        std::wstring chars;
        chars.reserve(count + more.size());
        chars.append(view());
        chars.append(more);
        out.buffer = new Buffer{std::move(chars)};
        Collector::note_allocated_bytes(out.buffer->chars.capacity() * sizeof(wchar_t));
    }
    out.count = count + more.size();
    return out;
}

std::wstring& StringText::own_for_edit() {
    if (!buffer) {
        buffer = new Buffer;
    } else if (buffer->refs != 1 || buffer->chars.size() != count) {
        own();
    }
    return buffer->chars;
}

void StringText::note_growth(std::size_t capacity_before) {
    if (buffer->chars.capacity() > capacity_before) {
        Collector::note_allocated_bytes((buffer->chars.capacity() - capacity_before) *
                                        sizeof(wchar_t));
    }
}

StringText& StringText::operator+=(std::wstring_view more) {
    const std::wstring copy(more);  // `more` may be this text's own characters
    edit([&](std::wstring& chars) { chars.append(copy); });
    return *this;
}

StringText& StringText::operator+=(const StringText& more) {
    return *this += more.view();
}

std::size_t StringText::owned_bytes() const {
    return buffer ? buffer->chars.capacity() * sizeof(wchar_t) / buffer->refs : 0;
}
