// Whole files as text: see FileText.h.
#include "host/maxscript/FileText.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#else
#include "host/files/AtomicWrite.h"
#include "host/files/RegularFileReader.h"
#endif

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

#ifndef _WIN32
// The message of a failed read or write, in the script's characters.
std::wstring reason_text(const std::string& message) {
    return script_text(fs::path(message));
}
#endif

// `why` names the file and says what failed.
[[noreturn]] void cannot_read(const wchar_t* fn_name, const std::wstring& why) {
    throw RuntimeError(std::wstring(fn_name) + L": " + why);
}

#ifdef _WIN32
// Opens a file that did not exist before (never one someone else put there meanwhile).
std::FILE* create_new(const fs::path& p) {
    return _wfopen(p.c_str(), L"wbx");
}

// A name beside `p` for its replacement while it is written.
fs::path temporary_beside(const fs::path& p, unsigned attempt) {
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::path tmp = p;
    tmp.replace_filename(L"." + p.filename().wstring() + L"." +
                         std::to_wstring(generator() ^ attempt) + L".tmp");
    return tmp;
}
#endif

// Whole-file reading: the bytes, nullopt when nothing is there, else the errno of the failure
// with its message (0 for a file refused for what it is or its size).
struct ReadOutcome {
    std::optional<std::string> bytes;
    int error = 0;
    std::wstring why;
};

ReadOutcome read_whole(const fs::path& p) {
    ReadOutcome out;
#ifdef _WIN32
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        out.error = ENOENT;
        return out;
    }
    if (!fs::is_regular_file(st) || fs::file_size(p, ec) > kLongestString) {
        out.why = script_text(p) + L": no regular file, or too large to read as text";
        return out;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        out.error = EACCES;
        out.why = script_text(p) + L": cannot open the file";
        return out;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        out.error = EIO;
        out.why = script_text(p) + L": read error";
        return out;
    }
    out.bytes = std::move(bytes);
#else
    try {
        out.bytes = ReadRegularFile(p.string(), kLongestString, "a string");
    } catch (const FileReadError& e) {
        out.error = e.error();
        out.why = reason_text(e.what());
    }
#endif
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
#ifdef _WIN32
    std::error_code ec;
    const fs::file_status old = fs::symlink_status(p, ec);
    if (fs::exists(old) && !fs::is_regular_file(old)) {
        return false;
    }
    fs::path tmp;
    std::FILE* out = nullptr;
    for (unsigned attempt = 0; attempt < 8 && !out; ++attempt) {
        tmp = temporary_beside(p, attempt);
        out = create_new(tmp);
    }
    if (!out) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (written && fs::exists(old)) {
        fs::permissions(tmp, old.permissions(), ec);
    }
    if (written) {
        fs::rename(tmp, p, ec);
        if (!ec) {
            return true;
        }
    }
    fs::remove(tmp, ec);
    if (why) {
        *why = script_text(p) + L": cannot write the file";
    }
    return false;
#else
    try {
        ReplaceFileContents(p.string(), bytes);
        return true;
    } catch (const FileWriteError& e) {
        if (why) {
            *why = reason_text(e.what());
        }
        return false;
    }
#endif
}

bool append_file_bytes(const fs::path& p, const std::string& bytes, std::wstring* why) {
#ifdef _WIN32
    std::FILE* out = _wfopen(p.c_str(), L"ab");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = out && std::fclose(out) == 0 && written;
    if (!written && why) {
        *why = script_text(p) + L": cannot write the file";
    }
    return written;
#else
    try {
        AppendFileContents(p.string(), bytes);
        return true;
    } catch (const FileWriteError& e) {
        if (why) {
            *why = reason_text(e.what());
        }
        return false;
    }
#endif
}

bool replace_file_text(const fs::path& p, const std::wstring& text) {
    return replace_file_bytes(p, ToUtf8(text));
}

}  // namespace mxs::detail
