#include "host/classes/images/FileLookup.h"

#include <filesystem>
#include <system_error>

std::string LocateFile(const std::string& name, const std::vector<std::string>& folders) {
    const std::filesystem::path path(name);
    std::error_code error;
    if (name.empty() || path.is_absolute() || std::filesystem::exists(path, error)) {
        return name;
    }
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / path;
        if (std::filesystem::exists(candidate, error)) {
            return candidate.string();
        }
    }
    return std::string();
}
