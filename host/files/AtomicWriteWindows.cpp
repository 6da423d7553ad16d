// The atomic writer on Windows: see AtomicWrite.h. The temporary file is flushed to the disk
// before it takes the target's place: ReplaceFileW for a target that exists (the target's
// attributes, security and streams stay with the name), else a write-through move.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include "host/files/AtomicWrite.h"
#include "host/files/OutputTarget.h"
#include "host/files/TemporaryFiles.h"
#include "host/files/WindowsFiles.h"

using namespace windows_files;

namespace {

std::string TargetOf(const std::string& path) {
    try {
        return OutputTarget(path);
    } catch (const OutputRefused& e) {
        throw FileWriteError(e.what(), 0);
    }
}

FileWriteError Failure(const std::string& path, const std::string& what, DWORD error) {
    return FileWriteError(path + ": " + what + ": " + SystemReason(error), ErrnoFor(error));
}

// Six letters or digits for a temporary file's name: different from call to call and from
// process to process; a name that exists all the same is skipped by the caller.
std::wstring UniqueSuffix() {
    static std::atomic<unsigned long long> calls{0};
    unsigned long long n = (GetTickCount64() << 20) ^ (GetCurrentProcessId() * 2654435761ull) ^
                           (calls.fetch_add(1) * 11400714819323198485ull);
    const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += letters[n % 62];
        n /= 62;
    }
    return suffix;
}

// Creates an empty, uniquely named file beside target (".NAME.XXXXXX", as on Linux), open
// for writing; its name goes to name.
HANDLE MakeTemporary(const std::string& path, const std::string& target, std::wstring& name) {
    const std::filesystem::path file(WidePath(target));
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(L".");
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        name = (folder / (L"." + file.filename().wstring() + L"." + UniqueSuffix())).wstring();
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            return h;
        }
        error = GetLastError();
    }
    throw Failure(path, "cannot create a file in " + Utf8Of(folder.wstring()), error);
}

// True when all bytes were written; else GetLastError says why.
bool WriteAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

// Puts the written temporary file in target's place; false with GetLastError on failure.
bool PutInPlace(const std::wstring& temporary, const std::wstring& target) {
    const DWORD old = GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES) {
        // ReplaceFileW keeps these itself; given to the new file beforehand too, they stay
        // where a file system keeps them with the contents rather than the name. A read-only
        // target stays read-only: the replacement below fails on it, as a write would.
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        SetFileAttributesW(temporary.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
        if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return true;
        }
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            return false;  // the target is as it was
        }
        // The target went meanwhile: the move below puts the file where it was.
    }
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

void CheckReplaceable(const std::string& path) {
    std::wstring name;
    CloseHandle(MakeTemporary(path, TargetOf(path), name));
    DeleteFileW(name.c_str());
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
    const std::string target = TargetOf(path);
    std::wstring temporary;
    Handle file(MakeTemporary(path, target, temporary));
    const TemporaryFile removedIfInterrupted(Utf8Of(temporary));
    const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    const DWORD writeError = GetLastError();
    const bool closed = file.close();
    if (!written || !closed) {
        const DWORD error = written ? GetLastError() : writeError;
        DeleteFileW(temporary.c_str());
        throw Failure(path, "cannot write", error);
    }
    if (!PutInPlace(temporary, WidePath(target))) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        throw Failure(path, "cannot replace the file", error);
    }
}

void AppendFileContents(const std::string& path, const std::string& bytes) {
    const std::string target = TargetOf(path);
    Handle file(CreateFileW(WidePath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        throw Failure(path, "cannot open the file", GetLastError());
    }
    LARGE_INTEGER end{};
    if (!KindOfHandle(file.get()).empty() || !GetFileSizeEx(file.get(), &end)) {
        throw FileWriteError(path + ": is no regular file; nothing is added to it", 0);
    }
    // No flush: nothing is renamed over the old bytes, which stay whatever happens to the new
    // ones; a log appended to line by line would wait on the disk for every line.
    const bool written =
        SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && WriteAll(file.get(), bytes);
    const DWORD writeError = GetLastError();
    if (!written) {
        // Cut back to the old end (the file may have grown by part of the bytes).
        SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN);
        SetEndOfFile(file.get());
    }
    const bool closed = file.close();
    if (!written || !closed) {
        throw Failure(path, "cannot write", written ? GetLastError() : writeError);
    }
}
