// What the Windows side of the file library shares: paths arrive as UTF-8 and go to the wide
// calls, the system's reasons come back as UTF-8 text and as the errno values callers compare
// with, and what a handle opened on a path is when it is no regular file.
#pragma once

#include <windows.h>

#include <string>

namespace windows_files {

// The wide form of a UTF-8 path (bytes that are no UTF-8 become U+FFFD, which no file name
// holds, so that such a path names nothing rather than another file).
std::wstring WidePath(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);

// The system's text for a GetLastError code, without its closing full stop and line break.
std::string SystemReason(DWORD error);
// The errno value nearest a GetLastError code (EIO for what has none).
int ErrnoFor(DWORD error);

// "a folder", "a character device", "a pipe" for what an open handle leads to, or empty for a
// regular file.
std::string KindOfHandle(HANDLE handle);

// Opens what is at path, following links, without asking for access to its contents and
// letting others read, write and delete meanwhile: for a look at what it is.
HANDLE OpenToInspect(const std::wstring& path);

class Handle {
public:
    explicit Handle(HANDLE h) : handle(h) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    HANDLE get() const { return handle; }
    // Closes now; false when closing failed (a delayed write error).
    bool close() {
        const bool closed = !valid() || CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle;
};

}  // namespace windows_files
