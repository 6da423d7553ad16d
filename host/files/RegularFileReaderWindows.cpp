// Reading a whole regular file of bounded size, on Windows: see RegularFileReader.h. What is
// opened is looked at before it is read: a console, a pipe or the NUL device would block the
// reader or never end.
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/files/RegularFileReader.h"
#include "host/files/WindowsFiles.h"

using namespace windows_files;

namespace {

FileReadError CannotRead(const std::string& path, DWORD error) {
    return FileReadError(path + ": cannot read the file: " + SystemReason(error), ErrnoFor(error));
}

}  // namespace

std::string ReadRegularFile(const std::string& path, std::uintmax_t maxBytes,
                            const std::string& kind) {
    const std::wstring wide = WidePath(path);
    {
        // A folder opens only for a look; a regular file that cannot be read is reported by
        // the open below.
        const Handle look(OpenToInspect(wide));
        if (!look.valid()) {
            throw CannotRead(path, GetLastError());
        }
        const std::string what = KindOfHandle(look.get());
        if (!what.empty()) {
            throw FileReadError(path + ": is " + what + ", not a regular file");
        }
    }
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        throw CannotRead(path, GetLastError());
    }
    // Looked at again: something else may have taken the name since.
    const std::string what = KindOfHandle(file.get());
    if (!what.empty()) {
        throw FileReadError(path + ": is " + what + ", not a regular file");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        throw CannotRead(path, GetLastError());
    }
    if (static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) {
        throw FileReadError(path + ": " + std::to_string(size.QuadPart) + " bytes is more than " +
                            kind + " may have (" + std::to_string(maxBytes) + " bytes)");
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
            throw CannotRead(path, GetLastError());
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, n);
        if (text.size() > maxBytes) {
            throw FileReadError(path + ": grew to more than " + kind + " may have (" +
                                std::to_string(maxBytes) + " bytes) while it was read");
        }
    }
}
