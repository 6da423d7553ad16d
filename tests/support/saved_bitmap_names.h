// The bitmap file names a saved scene file holds, read from its JSON text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scene_test_files.h"

// Every object's "fileName" setting, in file order.
inline std::vector<std::string> SavedBitmapNames(const std::string& scenePath) {
    std::vector<std::string> names;
    const nlohmann::json scene = nlohmann::json::parse(ReadText(scenePath));
    for (const auto& object : scene["objects"]) {
        if (object.contains("data") && object["data"].contains("fileName")) {
            names.push_back(object["data"]["fileName"].get<std::string>());
        }
    }
    return names;
}

// names with a leading "@" replaced by root.
inline std::vector<std::string> UnderRoot(std::vector<std::string> names, const std::string& root) {
    for (std::string& name : names) {
        if (!name.empty() && name[0] == '@') {
            name.replace(0, 1, root);
        }
    }
    return names;
}

// The example scenes `manager` and `scene` copied into folder/project, with an empty sub-folder
// of manager and a sibling folder to save into; returns the project's path.
inline std::string MakeExampleProject(const TempFolder& folder, const std::string& examples) {
    std::filesystem::create_directories(folder.path / "project");
    for (const char* example : {"manager", "scene"}) {
        std::filesystem::copy(examples + "/" + example, folder.path / "project" / example,
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(folder.path / "project/manager/sub");
    std::filesystem::create_directories(folder.path / "project/sibling");
    return folder.File("project");
}
