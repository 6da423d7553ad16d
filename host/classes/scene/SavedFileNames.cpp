#include "host/classes/scene/SavedFileNames.h"

#include <system_error>
#include <vector>

#include "host/classes/images/FileLookup.h"
#include "host/classes/scene/FileInFolder.h"

namespace fs = std::filesystem;

SavedFileNames::SavedFileNames(const std::string& folder, const std::string& savePath)
    : sceneFolder(folder) {
    std::error_code error;
    workingFolder = fs::current_path(error);
    const fs::path file = fs::absolute(savePath, error);
    saveFolder = (error ? fs::path(savePath) : file).parent_path();
    const fs::path home = sceneFolder.empty() ? workingFolder : sceneFolder;
    workingInScene = !workingFolder.empty() && SameFolder(workingFolder, home);
    savedInPlace = SameFolder(saveFolder, home);
}

std::string SavedFileNames::Saved(const std::string& name) const {
    // A name with a NUL in it names no file; nothing to decide from.
    if (name.empty() || name.find('\0') != std::string::npos) {
        return name;
    }
    const fs::path given(name);
    fs::path file = given;
    bool sceneRelative = false;
    if (!given.is_absolute()) {
        std::vector<std::string> folders;
        if (!sceneFolder.empty()) {
            folders.push_back(sceneFolder.string());
        }
        const std::string found = LocateFile(name, folders);
        if (found.empty() && sceneFolder.empty()) {
            return name;
        }
        if (found.empty()) {
            file = sceneFolder / given;
            sceneRelative = true;
        } else if (fs::path(found).is_absolute()) {
            file = found;
            sceneRelative = true;
        } else {
            // From another working folder the name may still lead to the scene's own file.
            file = workingFolder / given;
            std::error_code error;
            sceneRelative = workingInScene || (!sceneFolder.empty() &&
                                               fs::equivalent(file, sceneFolder / given, error));
        }
    }
    if (!file.is_absolute()) {
        return name;  // no working folder to find it from
    }
    if (std::optional<std::string> inside = PathInsideFolder(file, saveFolder)) {
        return *inside;
    }
    if (given.is_absolute() || (sceneRelative && savedInPlace)) {
        return name;
    }
    return PlainPath(file).generic_string();
}
