#include "host/classes/scene/SceneText.h"

#include "host/classes/scene/BoundedJson.h"
#include "host/classes/scene/SceneError.h"
#include "host/classes/scene/SceneFile.h"
#include "host/files/RegularFileReader.h"

std::string ReadSceneText(const std::string& path) {
    try {
        return ReadRegularFile(path, kMaxSceneFileBytes, "a scene file");
    } catch (const FileReadError& e) {
        throw SceneError(e.what());
    }
}

SceneJson ParseSceneText(const std::string& path, const std::string& text) {
    try {
        return ParseBoundedJson(text);
    } catch (const JsonTextError& e) {
        throw SceneError(path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                         ": " + e.what());
    }
}
