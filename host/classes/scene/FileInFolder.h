// Whether a file lies inside a folder, judged by where both really are: the same place reached
// through a symbolic link, with ".." or with a trailing separator is the same place. Nothing
// needs to exist; the parts that do not are compared as written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The path of file relative to folder (forward slashes, no "." or ".." parts) when file lies in
// folder or below it; nullopt otherwise, and for folder itself. Both paths absolute. A folder on
// the way that is a symbolic link may be kept (a link inside the folder stays part of the
// relative path), and the file's own name is never resolved (a linked file stays the link).
std::optional<std::string> PathInsideFolder(const std::filesystem::path& file,
                                            const std::filesystem::path& folder);

// Whether the absolute paths a and b name the same folder.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The absolute path file written plainly: without "." parts or doubled separators, and with its
// ".." parts resolved through the real folders (the parent of a linked folder is the parent of
// its target, not the folder holding the link).
std::filesystem::path PlainPath(const std::filesystem::path& file);
