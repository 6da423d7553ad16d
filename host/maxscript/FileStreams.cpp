// `openFile` and `createFile`: file streams. The file's text is read when it is opened (UTF-8;
// bytes that are no UTF-8 are read as Latin-1, one character per byte) and writes go through to
// the file as UTF-8. Only regular files are opened; a missing file, a directory or a file that
// cannot be opened gives undefined, as a missing file does.
#include <cstdio>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/ScriptPaths.h"
#include "host/maxscript/TextStreams.h"
#include "host/text/Utf8.h"

namespace mxs::detail {

namespace fs = std::filesystem;

namespace {

ValueMetaClass class_tag_FileStream(L"FileStream");

class FileStreamValue : public TextStream {
public:
    FileStreamValue(std::wstring name, std::wstring content, std::FILE* writer, bool readable)
        : TextStream(&class_tag_FileStream, std::move(content)),
          file_name(std::move(name)),
          out(writer),
          can_read(readable) {}
    ~FileStreamValue() override { close(); }

    void write(const std::wstring& more) override {
        if (!open || !out) {
            throw RuntimeError(L"Cannot write to a file not open for writing: ", this);
        }
        TextStream::write(more);
        const std::string bytes = ToUtf8(more);
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            throw RuntimeError(L"Cannot write to file: ", this);
        }
    }
    void check_readable(const MCHAR* fn_name) override {
        if (!open || !can_read) {
            throw RuntimeError(std::wstring(fn_name) + L": file not open for reading: ", this);
        }
    }
    void close() override {
        if (out) {
            std::fclose(out);
            out = nullptr;
        }
        open = false;
    }
    void flush() override {
        if (out) {
            std::fflush(out);
        }
    }
    void sprin1(CharStream* s) override {
        s->puts(open ? L"<File:" : L"<File:closed:");
        s->puts(file_name);
        s->puts(L">");
    }

private:
    std::wstring file_name;
    std::FILE* out;
    bool can_read;
    bool open = true;
};

struct Mode {
    bool read = false;
    bool write = false;
    bool truncate = false;  // "w": the file starts empty
    bool must_exist = true;
};

// "r", "r+", "w", "w+", "a", "a+", each optionally with "t" or "b" (text and binary mean the
// same here).
bool parse_mode(std::wstring text, Mode& mode) {
    std::wstring letters;
    for (wchar_t c : text) {
        if (c != L't' && c != L'b') {
            letters += c;
        }
    }
    const bool plus = letters.size() == 2 && letters[1] == L'+';
    if (letters.empty() || letters.size() > 2 || (letters.size() == 2 && !plus)) {
        return false;
    }
    switch (letters[0]) {
        case L'r':
            mode = Mode{true, plus, false, true};
            return true;
        case L'w':
            mode = Mode{plus, true, true, false};
            return true;
        case L'a':
            mode = Mode{plus, true, false, false};
            return true;
        default:
            return false;
    }
}

Value* open_stream(const std::wstring& name, const Mode& mode) {
    const fs::path p = native_path(name);
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        return &undefined;
    }
    if (!exists && mode.must_exist) {
        return &undefined;
    }
    std::wstring content;
    if (exists && !mode.truncate && !read_text_file(p, content)) {
        return &undefined;
    }
    std::FILE* out = nullptr;
    if (mode.write) {
#ifdef _WIN32
        out = _wfopen(p.c_str(), mode.truncate ? L"wb" : L"ab");
#else
        out = std::fopen(p.c_str(), mode.truncate ? "wb" : "ab");
#endif
        if (!out) {
            return &undefined;
        }
    }
    return new FileStreamValue(name, std::move(content), out, mode.read);
}

// `openFile name mode:"r"`.
Value* open_file_cf(Value** args, int count) {
    positional(L"openFile", args, count, 1);
    const std::wstring& name = string_arg(args[0], L"openFile")->text;
    Value* mode_arg = key_arg(args, count, Name::intern(L"mode"));
    Mode mode{true, false, false, true};
    if (mode_arg != &unsupplied &&
        !parse_mode(string_arg(mode_arg, L"openFile mode:")->text, mode)) {
        throw RuntimeError(L"openFile: unknown mode: ", mode_arg);
    }
    return open_stream(name, mode);
}

// `createFile name`: a new, empty file open for writing (an existing regular file is emptied).
Value* create_file_cf(Value** args, int count) {
    positional(L"createFile", args, count, 1);
    return open_stream(string_arg(args[0], L"createFile")->text, Mode{true, true, true, false});
}

}  // namespace

void define_file_builtins() {
    define_function(L"openFile", open_file_cf);
    define_function(L"createFile", create_file_cf);
}

}  // namespace mxs::detail
