// File names as scripts write them and as the file system takes them. Scripts written for the
// host use backslashes; off Windows a backslash in a script's path is taken as a separator too
// (a file name with a backslash in it cannot be named from a script there). Shared by the
// script runtime's file functions and the .NET bridge's System.IO.
#pragma once

#include <filesystem>
#include <string>

namespace script_paths {

std::filesystem::path native_path(const std::wstring& script_path);
std::wstring script_text(const std::filesystem::path& p);
bool is_separator(wchar_t c);

}  // namespace script_paths
