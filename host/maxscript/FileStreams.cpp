// `openFile` and `createFile`: file streams. The file's text is read when it is opened (UTF-8;
// bytes that are no UTF-8 are read as Latin-1, one character per byte); what a script writes is
// UTF-8, saved when the stream is flushed or closed (or collected, or when the process exits),
// each save whole or not at all (FileStreamValue::save), so that a failed save leaves the file
// as it was. Only regular files are opened; a missing file, a directory or a file that
// cannot be opened gives undefined, as a missing file does; a file that opens but cannot be read
// is a script error.
#include <cstdlib>
#include <mutex>
#include <set>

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

class FileStreamValue;

// The streams whose writes are not saved yet. A script that ends without closing its file
// still has it written when the process exits, as a stream that wrote through would have.
class UnsavedStreams {
public:
    static UnsavedStreams& all() {
        static UnsavedStreams* streams = new UnsavedStreams();  // outlives every exit handler
        return *streams;
    }
    void add(FileStreamValue* s) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!exit_handler_installed) {
            exit_handler_installed = true;
            std::atexit(save_at_exit);
        }
        streams.insert(s);
    }
    void remove(FileStreamValue* s) {
        const std::lock_guard<std::mutex> lock(mutex);
        streams.erase(s);
    }

private:
    static void save_at_exit();

    std::mutex mutex;
    std::set<FileStreamValue*> streams;
    bool exit_handler_installed = false;
};

class FileStreamValue : public TextStream {
public:
    // `writable`: whether writes go to the file; `emptied`: the file's old bytes are replaced
    // by what the stream writes (even when that is nothing), else it is appended to.
    FileStreamValue(std::wstring name, fs::path where, std::wstring content, bool writable,
                    bool readable, bool emptied)
        : TextStream(&class_tag_FileStream, std::move(content)),
          file_name(std::move(name)),
          path(std::move(where)),
          can_write(writable),
          can_read(readable),
          replace_whole(emptied),
          unsaved(emptied) {
        if (unsaved) {
            UnsavedStreams::all().add(this);
        }
    }
    ~FileStreamValue() override { save(); }

    void write(const std::wstring& more) override {
        if (!open || !can_write) {
            throw RuntimeError(L"Cannot write to a file not open for writing: ", this);
        }
        TextStream::write(more);
        pending += ToUtf8(more);
        if (!unsaved) {
            unsaved = true;
            UnsavedStreams::all().add(this);
        }
    }
    void check_readable(const MCHAR* fn_name) override {
        if (!open || !can_read) {
            throw RuntimeError(std::wstring(fn_name) + L": file not open for reading: ", this);
        }
    }
    void close() override {
        if (!open) {
            return;
        }
        open = false;
        save_or_raise();
    }
    void flush() override {
        if (open) {
            save_or_raise();
        }
    }
    void sprin1(CharStream* s) override {
        s->puts(open ? L"<File:" : L"<File:closed:");
        s->puts(file_name);
        s->puts(L">");
    }

    // Saves what was written since the last save, all of it or none: the first save of a
    // stream that empties its file replaces the file through the host's atomic writer, every
    // other save adds the bytes at the file's end. A failed save (a full disk, a file-size
    // limit) leaves the file as it was after the last one.
    bool save(std::wstring* why = nullptr) {
        if (!unsaved) {
            return true;
        }
        unsaved = false;
        UnsavedStreams::all().remove(this);
        const bool saved = replace_whole ? replace_file_bytes(path, pending, why)
                                         : append_file_bytes(path, pending, why);
        if (saved) {
            pending.clear();
            replace_whole = false;
        }
        return saved;
    }

private:
    void save_or_raise() {
        std::wstring why;
        if (!save(&why)) {
            throw RuntimeError(L"Cannot write to file: " + why + L": ", this);
        }
    }

    std::wstring file_name;
    fs::path path;
    std::string pending;  // written, not saved yet
    bool can_write;
    bool can_read;
    bool replace_whole;
    bool unsaved;
    bool open = true;
};

void UnsavedStreams::save_at_exit() {
    UnsavedStreams& unsaved = all();
    std::set<FileStreamValue*> streams;
    {
        const std::lock_guard<std::mutex> lock(unsaved.mutex);
        streams.swap(unsaved.streams);
    }
    for (FileStreamValue* s : streams) {
        s->save();
    }
}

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

Value* open_stream(const std::wstring& name, const Mode& mode, const MCHAR* fn_name) {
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
    if (exists && !mode.truncate && !read_text_file(p, content, fn_name)) {
        return &undefined;
    }
    // A new file is made when it is opened, as scripts expect to see it there; an existing one
    // that the stream empties keeps its bytes until the stream's first save, so that a save
    // that fails leaves it whole.
    if (mode.write && !exists && !replace_file_bytes(p, std::string())) {
        return &undefined;
    }
    return new FileStreamValue(name, p, std::move(content), mode.write, mode.read,
                               mode.truncate && exists);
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
    return open_stream(name, mode, L"openFile");
}

// `createFile name`: a new, empty file open for writing (an existing regular file is emptied).
Value* create_file_cf(Value** args, int count) {
    positional(L"createFile", args, count, 1);
    return open_stream(string_arg(args[0], L"createFile")->text, Mode{true, true, true, false},
                       L"createFile");
}

}  // namespace

void define_file_builtins() {
    define_function(L"openFile", open_file_cf);
    define_function(L"createFile", create_file_cf);
}

}  // namespace mxs::detail
