#include "host/classes/scene/FileInFolder.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool HasParentStep(const fs::path& p) {
    for (const fs::path& part : p) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

// The folder with every symbolic link and ".." resolved as far as it exists; as written when
// even that fails (a folder that cannot be searched).
fs::path RealFolder(const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : real;
}

// The file's folder resolved, its own name kept.
fs::path RealFile(const fs::path& file) {
    const fs::path name = file.filename();
    if (name.empty() || name == "." || name == "..") {
        return RealFolder(file);
    }
    return RealFolder(file.parent_path()) / name;
}

// A path's names from the root down; a trailing separator and "." add none.
std::vector<fs::path> Parts(const fs::path& p) {
    std::vector<fs::path> parts;
    for (const fs::path& part : p.lexically_normal()) {
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

std::optional<std::string> Below(const fs::path& file, const fs::path& folder) {
    const std::vector<fs::path> fileParts = Parts(file);
    const std::vector<fs::path> folderParts = Parts(folder);
    if (fileParts.size() <= folderParts.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < folderParts.size(); ++i) {
        if (fileParts[i] != folderParts[i]) {
            return std::nullopt;
        }
    }
    fs::path relative;
    for (std::size_t i = folderParts.size(); i < fileParts.size(); ++i) {
        relative /= fileParts[i];
    }
    return relative.generic_string();
}

// The folder written plainly: "a/link/.." is where the link's target lies, so a path with ".."
// is resolved; any other keeps its links.
fs::path PlainFolder(const fs::path& folder) {
    return HasParentStep(folder) ? RealFolder(folder) : folder.lexically_normal();
}

}  // namespace

fs::path PlainPath(const fs::path& file) {
    return HasParentStep(file) ? RealFile(file) : file.lexically_normal();
}

// Each pair compares two spellings of the same two places, so a relative path found between
// them leads from the folder to the file whichever spelling a later reader uses. As written
// first: a folder of the scene that links elsewhere keeps its name in the path.
std::optional<std::string> PathInsideFolder(const fs::path& file, const fs::path& folder) {
    const fs::path plainFile = PlainPath(file);
    const fs::path plainFolder = PlainFolder(folder);
    if (auto relative = Below(plainFile, plainFolder)) {
        return relative;
    }
    const fs::path realFolder = RealFolder(folder);
    if (auto relative = Below(RealFile(file), realFolder)) {
        return relative;
    }
    return Below(plainFile, realFolder);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    if (Parts(PlainFolder(a)) == Parts(PlainFolder(b)) ||
        Parts(RealFolder(a)) == Parts(RealFolder(b))) {
        return true;
    }
    std::error_code error;
    return fs::equivalent(a, b, error);
}
