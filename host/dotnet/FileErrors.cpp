/*
 * Turns an errno from a failed file call into the .NET exception text a script sees, and wraps the
 * host's whole-file write and append so that their FileWriteError arrives as such an exception.
 * Both write entry points go through checked_write. It converts the script's path to a native one,
 * calls the chosen writer and, on failure, maps ENOENT to ENOTDIR before building the exception.
 * Every message from file_exception ends with the path, as the script wrote it, in single quotes.
 */
#include "host/dotnet/FileErrors.h"

#include <cerrno>

#include "host/files/AtomicWrite.h"
#include "host/files/FileLibraryPath.h"
#include "host/text/ScriptPaths.h"
#include "host/text/Utf8.h"

namespace dotnet {

std::filesystem::path native(const std::wstring& path) {
    return script_paths::native_path(path);
}

std::wstring script_name(const std::filesystem::path& p) {
    return script_paths::script_text(p);
}

NetException file_exception(int error, const std::wstring& path, const std::wstring& detail) {
    const std::wstring quoted = L"'" + path + L"'";
    switch (error) {
        case ENOENT:
            return {L"System.IO.FileNotFoundException: Could not find file " + quoted + L"."};
        case ENOTDIR:
            return {L"System.IO.DirectoryNotFoundException: Could not find a part of the path " +
                    quoted + L"."};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return {L"System.UnauthorizedAccessException: Access to the path " + quoted +
                    L" is denied."};
        case ENAMETOOLONG:
            return {L"System.IO.PathTooLongException: The path " + quoted +
                    L" is too long, or a component of the specified path is too long."};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {L"System.IO.IOException: There is not enough space on the disk. : " + quoted};
        default:
            return {L"System.IO.IOException: " +
                    (detail.empty() ? std::wstring(L"The file could not be accessed.") : detail) +
                    L" : " + quoted};
    }
}

namespace {

// Write is any callable taking (FileLibraryPath, bytes). Only FileWriteError is caught here; any
// other exception passes through unchanged.
template <typename Write>
void checked_write(const std::wstring& path, const std::string& bytes, Write write) {
    try {
        write(FileLibraryPath(native(path)), bytes);
    } catch (const FileWriteError& e) {
        // A missing folder makes the file's creation fail with ENOENT: the folder, not the
        // file, is what cannot be found.
        const int error = e.error() == ENOENT ? ENOTDIR : e.error();
        throw file_exception(error, path, FromUtf8(e.what()));
    }
}

}  // namespace

void write_file_bytes(const std::wstring& path, const std::string& bytes) {
    // The failure mapping lives in checked_write, so a write and an append of the same path fail
    // with the same exceptions.
    checked_write(path, bytes, ReplaceFileContents);
}

void append_file_bytes(const std::wstring& path, const std::string& bytes) {
    checked_write(path, bytes, AppendFileContents);
}

}  // namespace dotnet
