#include "host/classes/scene/SceneText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/classes/scene/BoundedJson.h"
#include "host/classes/scene/SceneError.h"

std::string ReadSceneText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SceneError(path + ": cannot read the file: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw SceneError(path + ": cannot read the file: " + std::strerror(errno));
    }
    return text.str();
}

SceneJson ParseSceneText(const std::string& path, const std::string& text) {
    try {
        return ParseBoundedJson(text);
    } catch (const JsonTextError& e) {
        throw SceneError(path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                         ": " + e.what());
    }
}
