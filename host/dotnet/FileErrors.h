// File-system failures as the .NET exceptions a script sees on the host's platform: a missing
// file is FileNotFoundException, a missing folder on the way DirectoryNotFoundException, no
// permission UnauthorizedAccessException, a name too long PathTooLongException, and anything
// else (a read error, a full disk, what is no regular file) IOException; each names the path
// as the script wrote it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "host/dotnet/NetValue.h"

namespace dotnet {

// The exception for a call on `path` that failed with errno `error`; `detail` is what the
// system said, used by an IOException (an error of 0 is a refusal that `detail` explains).
NetException file_exception(int error, const std::wstring& path, const std::wstring& detail = L"");

// The bytes of the file at `path`, written whole or not at all through the host's atomic writer
// (a symbolic link is followed); failures as file_exception says.
void write_file_bytes(const std::wstring& path, const std::string& bytes);

// Adds `bytes` at the end of the file at `path`, all of them or none, without rewriting what is
// there; failures as file_exception says.
void append_file_bytes(const std::wstring& path, const std::string& bytes);

// File names between scripts and the file system: the script's text taken as UTF-8 bytes in any
// locale, and back.
std::filesystem::path native(const std::wstring& path);
std::wstring script_name(const std::filesystem::path& p);

}  // namespace dotnet
