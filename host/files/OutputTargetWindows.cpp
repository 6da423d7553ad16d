// Where a save really goes, on Windows: see OutputTarget.h. A symbolic link (or a junction) is
// followed to the file the system opens through it; a link that leads nowhere is refused, as
// its target cannot be learnt without opening it.
#include <windows.h>

#include <string>

#include "host/files/OutputTarget.h"
#include "host/files/WindowsFiles.h"

using namespace windows_files;

namespace {

// The path the system reached through handle, without the "\\?\" prefix it gives it (kept
// for a network path, where dropping it would change the path's meaning).
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (n == 0) {
            return std::wstring();
        }
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n);
    }
    const std::wstring prefix = L"\\\\?\\";
    if (path.rfind(prefix, 0) == 0 && path.rfind(L"\\\\?\\UNC\\", 0) != 0) {
        path.erase(0, prefix.size());
    }
    return path;
}

}  // namespace

std::string OutputTarget(const std::string& path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const Handle opened(OpenToInspect(wide));
    if (!opened.valid()) {
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            throw OutputRefused(
                path + ": cannot follow the symbolic link: " + SystemReason(GetLastError()));
        }
        return path;  // nothing there yet (or a path the write will report on)
    }
    const bool link =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    std::string target = path;
    if (link) {
        const std::wstring final = FinalPath(opened.get());
        if (final.empty()) {
            throw OutputRefused(
                path + ": cannot follow the symbolic link: " + SystemReason(GetLastError()));
        }
        target = Utf8Of(final);
    }
    const std::string kind = KindOfHandle(opened.get());
    if (!kind.empty()) {
        const std::string shown = link ? path + " (a link to " + target + ")" : path;
        throw OutputRefused(shown + ": is " + kind + ", not a regular file; it is not replaced");
    }
    return target;
}
