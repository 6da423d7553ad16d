// Stream values: where `print ... to:` and `format ... to:` write, and what the reading
// functions (readLine, readChar, seek, eof, ...) read. A StringStream holds its text; a
// FileStream (FileStreams.cpp) holds its file's text and writes through to the file; the
// `listener` writes where `print` does.
#pragma once

#include <cstddef>
#include <string>

#include "host/maxscript/Components.h"
#include "maxscript/maxscript.h"

namespace mxs::detail {

// A value that text can be written to.
class ScriptStream : public HostValue {
public:
    using HostValue::HostValue;
    // Raises a script error when the stream cannot be written (closed, opened for reading).
    virtual void write(const std::wstring& text) = 0;
    // `append stream "text"` writes, as format does.
    Value* append_item(Value* v) override;
};

// A stream over text held in memory. Reading moves a position through the text; writing
// appends to the text's end whatever the reading position (documented for string streams:
// each print or format adds to what is there).
class TextStream : public ScriptStream {
public:
    TextStream(ValueMetaClass* kind, std::wstring initial);
    std::wstring text;
    std::size_t position = 0;  // in characters, 0-based

    void write(const std::wstring& more) override;
    // Raises a script error naming fn_name when the stream cannot be read.
    virtual void check_readable(const MCHAR* fn_name);
    // Closing ends reading and writing; a string stream just stays as it is.
    virtual void close() {}
    virtual void flush() {}
};

extern ConstructibleClass class_tag_StringStream;

class StringStreamValue : public TextStream {
public:
    explicit StringStreamValue(std::wstring initial);
    // `StringStream:"text"`; `as string` and format give the text itself.
    void sprin1(CharStream* s) override;
    void sprint(CharStream* s) override { s->puts(text); }
};

// `print ... to:x` and `format ... to:x`: x is a stream, or unsupplied for the script output.
void write_to(Value* to, const std::wstring& text, const MCHAR* fn_name);

}  // namespace mxs::detail
