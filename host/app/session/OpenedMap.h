// The session, scene and map of the commands that work on one map of a scene.
#pragma once

#include <memory>
#include <string>

#include "host/app/session/HostSession.h"

// Which map of which scene a command works on, as the user named them.
struct MapArguments {
    std::string scenePath;  // the scene file
    std::string mapName;    // the map's name (its material-base name), UTF-8
};

// A loaded plug-in, a scene and one of its maps. The scene goes before the session that made
// its objects.
class OpenedMap {
public:
    // Loads the plug-in, opens the scene at scenePath and finds the map named mapName (UTF-8).
    // Throws PluginLoadError, SceneError, or std::runtime_error naming the maps there are.
    OpenedMap(const std::string& pluginPath, const std::string& scenePath,
              const std::string& mapName);
    ~OpenedMap();

    HostSession& Session() { return session; }
    Scene& GetScene() { return *scene; }
    Texmap* Map() { return map; }

private:
    HostSession session;
    std::unique_ptr<Scene> scene;
    Texmap* map = nullptr;
};
