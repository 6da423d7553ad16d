// What a preview renders: a scene and the map of it to render, either from a scene file or
// the built-in demo floor, with the key mode and seed a user may set for one render.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/classes/scene/Scene.h"
#include "imtl.h"

class HostSession;

struct PreviewScene {
    std::unique_ptr<Scene> scene;  // owns the map; goes before the session that made it
    Texmap* map = nullptr;
};

// The demo: a new Kaleidra map over the demo's wood textures (made in DemoCacheFolder() on
// first use), the root "Demo floor" of a scene of its own.
PreviewScene OpenDemoScene(HostSession& session);

// The scene file at path and its map named mapName (UTF-8), or when mapName is empty the first
// map of the plug-ins a walk from its roots meets (its outermost). Throws SceneError, or
// std::runtime_error when there is no such map.
PreviewScene OpenPreviewScene(HostSession& session, const std::string& path,
                              const std::string& mapName);

// Settings of a Kaleidra map that one render may override.
struct MapOverrides {
    std::optional<int> keyMode;  // "Randomize by": 0 material, 1 object, 2 tile
    std::optional<int> seed;
};

// Sets the overrides in the map's block (before the render begins). Throws std::runtime_error
// when there are some and map is not a Kaleidra map.
void ApplyOverrides(HostSession& session, Texmap& map, const MapOverrides& overrides);
