#include "host/app/session/OpenedMap.h"

#include "host/text/Utf8.h"

OpenedMap::OpenedMap(const std::string& pluginPath, const std::string& scenePath,
                     const std::string& mapName)
    : session(pluginPath) {
    scene = session.OpenScene(scenePath);
    map = session.FindMap(*scene, FromUtf8(mapName));
}

OpenedMap::~OpenedMap() {
    scene.reset();
}
