#include "host/maxscript/TextStreams.h"

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/PrintedText.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

Value* make_string_stream_cf(Value** args, int count) {
    const int n = positional(L"StringStream", args, count, 0, 1);
    return new StringStreamValue(n == 0 ? L"" : value_as_text(args[0]));
}

// The listener is where print writes: the thread's output stream, else standard output.
ValueMetaClass class_tag_WindowStream(L"WindowStream");

class ListenerStream : public ScriptStream {
public:
    ListenerStream() : ScriptStream(&class_tag_WindowStream) {}
    void write(const std::wstring& text) override { write_script_output(text); }
    void sprin1(CharStream* s) override { s->puts(L"<WindowStream:Listener>"); }
};

TextStream* stream_arg(Value* v, const MCHAR* fn_name) {
    auto* stream = dynamic_cast<TextStream*>(v);
    if (!stream) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a stream, got: ", v);
    }
    stream->check_readable(fn_name);
    return stream;
}

[[noreturn]] void past_the_end(const MCHAR* fn_name, Value* stream) {
    throw RuntimeError(std::wstring(fn_name) + L": read past the end of ", stream);
}

Value* eof_cf(Value** args, int count) {
    positional(L"eof", args, count, 1);
    TextStream* s = stream_arg(args[0], L"eof");
    return bool_result(s->position >= s->text.size());
}

// `readLine s`: the text up to the end of the line, without the line's end ("\n" or "\r\n").
// Reading at the end raises an error (scripts test eof first).
Value* read_line_cf(Value** args, int count) {
    positional(L"readLine", args, count, 1);
    TextStream* s = stream_arg(args[0], L"readLine");
    if (s->position >= s->text.size()) {
        past_the_end(L"readLine", args[0]);
    }
    std::size_t end = s->text.find(L'\n', s->position);
    const std::size_t next = end == std::wstring::npos ? s->text.size() : end + 1;
    if (end == std::wstring::npos) {
        end = s->text.size();
    }
    if (end > s->position && s->text[end - 1] == L'\r') {
        --end;
    }
    auto* line = new String(s->text.substr(s->position, end - s->position));
    s->position = next;
    return line;
}

Value* read_char_cf(Value** args, int count) {
    positional(L"readChar", args, count, 1);
    TextStream* s = stream_arg(args[0], L"readChar");
    if (s->position >= s->text.size()) {
        past_the_end(L"readChar", args[0]);
    }
    return new String(s->text.substr(s->position++, 1));
}

// `readChars s n errorAtEOF:true`: the next n characters; fewer at the end only when
// errorAtEOF is false.
Value* read_chars_cf(Value** args, int count) {
    positional(L"readChars", args, count, 2);
    TextStream* s = stream_arg(args[0], L"readChars");
    const int n = integer_arg(args[1], L"readChars");
    if (n < 0) {
        throw RuntimeError(L"readChars needs a non-negative count, got: ", args[1]);
    }
    const std::size_t left = s->text.size() - std::min(s->position, s->text.size());
    if (static_cast<std::size_t>(n) > left &&
        bool_key_arg(args, count, L"errorAtEOF", true, L"readChars")) {
        past_the_end(L"readChars", args[0]);
    }
    const std::size_t take = std::min(left, static_cast<std::size_t>(n));
    auto* out = new String(s->text.substr(s->position, take));
    s->position += take;
    return out;
}

// `readDelimitedString s delimiters`: the text up to the first of the delimiter characters,
// which is read too but not returned; the rest of the text when none follows.
Value* read_delimited_string_cf(Value** args, int count) {
    positional(L"readDelimitedString", args, count, 2);
    TextStream* s = stream_arg(args[0], L"readDelimitedString");
    const std::wstring& delims = string_arg(args[1], L"readDelimitedString")->text;
    const std::size_t from = std::min(s->position, s->text.size());
    std::size_t end = s->text.find_first_of(delims, from);
    const std::size_t next = end == std::wstring::npos ? s->text.size() : end + 1;
    if (end == std::wstring::npos) {
        end = s->text.size();
    }
    auto* out = new String(s->text.substr(from, end - from));
    s->position = next;
    return out;
}

// `skipToString s text`: moves past the next occurrence of text and returns OK; when there
// is none, moves to the end and returns undefined.
Value* skip_to_string_cf(Value** args, int count) {
    positional(L"skipToString", args, count, 2);
    TextStream* s = stream_arg(args[0], L"skipToString");
    const std::wstring& what = string_arg(args[1], L"skipToString")->text;
    const std::size_t found = s->text.find(what, std::min(s->position, s->text.size()));
    if (found == std::wstring::npos) {
        s->position = s->text.size();
        return &undefined;
    }
    s->position = found + what.size();
    return &ok;
}

Value* skip_to_next_line_cf(Value** args, int count) {
    positional(L"skipToNextLine", args, count, 1);
    TextStream* s = stream_arg(args[0], L"skipToNextLine");
    const std::size_t end = s->text.find(L'\n', std::min(s->position, s->text.size()));
    s->position = end == std::wstring::npos ? s->text.size() : end + 1;
    return &ok;
}

Value* file_pos_cf(Value** args, int count) {
    positional(L"filePos", args, count, 1);
    return Integer::intern(static_cast<int>(stream_arg(args[0], L"filePos")->position));
}

// `seek s n` (0-based character offset) or `seek s #eof`.
Value* seek_cf(Value** args, int count) {
    positional(L"seek", args, count, 2);
    TextStream* s = stream_arg(args[0], L"seek");
    if (is_name(args[1]) && args[1] == Name::intern(L"eof")) {
        s->position = s->text.size();
        return &ok;
    }
    const int to = integer_arg(args[1], L"seek");
    if (to < 0 || static_cast<std::size_t>(to) > s->text.size()) {
        throw RuntimeError(L"seek position out of range: ", args[1]);
    }
    s->position = static_cast<std::size_t>(to);
    return &ok;
}

Value* close_cf(Value** args, int count) {
    positional(L"close", args, count, 1);
    // The host's values that hold something open (a bitmap) close themselves.
    if (HostValue* host = as_host_value(args[0])) {
        static Value* const close_name = Name::intern(L"close");
        if (Value* closed = host->call_method(close_name, nullptr, 0)) {
            return closed;
        }
    }
    auto* s = dynamic_cast<TextStream*>(args[0]);
    if (!s) {
        throw RuntimeError(L"close needs a stream, got: ", args[0]);
    }
    s->close();
    return &ok;
}

Value* flush_cf(Value** args, int count) {
    positional(L"flush", args, count, 1);
    auto* s = dynamic_cast<TextStream*>(args[0]);
    if (!s) {
        throw RuntimeError(L"flush needs a stream, got: ", args[0]);
    }
    s->flush();
    return &ok;
}

// `free` empties a string stream, a string or an array at once, releasing its memory; other
// values are left to the collector.
Value* free_cf(Value** args, int count) {
    positional(L"free", args, count, 1);
    if (args[0]->tag == &class_tag_StringStream) {
        auto* s = static_cast<StringStreamValue*>(args[0]);
        std::wstring().swap(s->text);
        s->position = 0;
    } else if (is_string(args[0])) {
        static_cast<String*>(args[0])->text = StringText();
    } else if (is_array(args[0])) {
        decltype(Array::data)().swap(static_cast<Array*>(args[0])->data);
    }
    return &ok;
}

Value* clear_listener_cf(Value** args, int count) {
    positional(L"clearListener", args, count, 0);
    return &ok;
}

}  // namespace

ConstructibleClass class_tag_StringStream(L"StringStream", make_string_stream_cf);

Value* ScriptStream::append_item(Value* v) {
    write(string_arg(v, L"append")->text);
    return this;
}

TextStream::TextStream(ValueMetaClass* kind, std::wstring initial)
    : ScriptStream(kind), text(std::move(initial)) {}

void TextStream::write(const std::wstring& more) {
    if (text.size() + more.size() > kLongestString) {
        throw RuntimeError(L"String too long: a stream of " + std::to_wstring(text.size()) +
                           L" + " + std::to_wstring(more.size()) + L" characters");
    }
    text += more;
}

void TextStream::check_readable(const MCHAR*) {}

StringStreamValue::StringStreamValue(std::wstring initial)
    : TextStream(&class_tag_StringStream, std::move(initial)) {}

void StringStreamValue::sprin1(CharStream* s) {
    s->puts(L"StringStream:");
    // Quoted and escaped as a string prints.
    (new String(text))->sprin1(s);
}

void write_to(Value* to, const std::wstring& text, const MCHAR* fn_name) {
    if (to == &unsupplied) {
        write_script_output(text);
        return;
    }
    auto* stream = dynamic_cast<ScriptStream*>(to);
    if (!stream) {
        throw RuntimeError(std::wstring(fn_name) + L" to: needs a stream, got: ", to);
    }
    stream->write(text);
}

void define_stream_builtins() {
    define_constant(L"StringStream", &class_tag_StringStream);
    define_constant(L"listener", new ListenerStream());
    define_function(L"eof", eof_cf);
    define_function(L"readLine", read_line_cf);
    define_function(L"readChar", read_char_cf);
    define_function(L"readChars", read_chars_cf);
    define_function(L"readDelimitedString", read_delimited_string_cf);
    define_function(L"skipToString", skip_to_string_cf);
    define_function(L"skipToNextLine", skip_to_next_line_cf);
    define_function(L"filePos", file_pos_cf);
    define_function(L"seek", seek_cf);
    define_function(L"close", close_cf);
    define_function(L"flush", flush_cf);
    define_function(L"free", free_cf);
    define_function(L"clearListener", clear_listener_cf);
}

}  // namespace mxs::detail
