// Whole files as text: see FileText.h.
#include "host/maxscript/FileText.h"

#include <cerrno>
#include <cstring>

#include "host/files/AtomicWrite.h"
#include "host/files/FileLibraryPath.h"
#include "host/files/RegularFileReader.h"

#include "host/maxscript/ScriptPaths.h"
#include "host/text/SourceText.h"
#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"

namespace mxs::detail {

namespace fs = std::filesystem;

namespace {

std::wstring decoded(const std::string& bytes) {
    return DecodeSourceText(bytes).text;
}

// The message of a failed read or write (UTF-8, or the bytes of a Linux file name), in the
// script's characters.
std::wstring reason_text(const std::string& message) {
    return FromUtf8(message);
}

// `why` names the file and says what failed.
[[noreturn]] void cannot_read(const wchar_t* fn_name, const std::wstring& why) {
    throw RuntimeError(std::wstring(fn_name) + L": " + why);
}

// Whole-file reading: the bytes, nullopt when nothing is there, else the errno of the failure
// with its message (0 for a file refused for what it is or its size).
struct ReadOutcome {
    std::optional<std::string> bytes;
    int error = 0;
    std::wstring why;
};

ReadOutcome read_whole(const fs::path& p) {
    ReadOutcome out;
    try {
        out.bytes = ReadRegularFile(FileLibraryPath(p), kLongestString, "a string");
    } catch (const FileReadError& e) {
        out.error = e.error();
        out.why = reason_text(e.what());
    }
    return out;
}

bool nothing_there(int error) {
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace

std::optional<std::string> read_file_bytes(const fs::path& p, const wchar_t* fn_name) {
    ReadOutcome read = read_whole(p);
    if (read.bytes || nothing_there(read.error)) {
        return std::move(read.bytes);
    }
    cannot_read(fn_name, read.why);
}

bool read_text_file(const fs::path& p, std::wstring& text, const wchar_t* fn_name) {
    ReadOutcome read = read_whole(p);
    if (!read.bytes) {
        if (read.error == 0) {
            cannot_read(fn_name, read.why);
        }
        if (nothing_there(read.error) || read.error == EACCES || read.error == EPERM) {
            return false;
        }
        cannot_read(fn_name, read.why);
    }
    text = decoded(*read.bytes);
    return true;
}

bool replace_file_bytes(const fs::path& p, const std::string& bytes, std::wstring* why) {
    try {
        ReplaceFileContents(FileLibraryPath(p), bytes);
        return true;
    } catch (const FileWriteError& e) {
        if (why) {
            *why = reason_text(e.what());
        }
        return false;
    }
}

bool append_file_bytes(const fs::path& p, const std::string& bytes, std::wstring* why) {
    try {
        AppendFileContents(FileLibraryPath(p), bytes);
        return true;
    } catch (const FileWriteError& e) {
        if (why) {
            *why = reason_text(e.what());
        }
        return false;
    }
}

bool replace_file_text(const fs::path& p, const std::wstring& text) {
    return replace_file_bytes(p, ToUtf8(text));
}

}  // namespace mxs::detail
