// A path as this library's calls take it: UTF-8 on Windows (turned into the wide form there),
// the bytes of the name elsewhere. std::filesystem::path::string() would give Windows' code
// page instead, which holds few of the characters a name may have.
#pragma once

#include <filesystem>
#include <string>

inline std::string FileLibraryPath(const std::filesystem::path& p) {
#ifdef _WIN32
    return p.u8string();
#else
    return p.string();
#endif
}
