// A map's texture-manager window as "Manage Textures" on its rollout opens it, drawn by the
// window system's real widgets on Qt's offscreen platform.
#pragma once

#include "host/classes/images/FloatImage.h"
#include "imtl.h"

class ClassDirectory;
class Scene;

// Opens the window of map (a map of scene, whose classes directory lists), draws it and closes
// it again. Runs Qt (offscreen) for the call when the program has not started it. Throws
// std::runtime_error when the map has no rollout (it is not a Kaleidra map) or its window does
// not open (the script's report says why).
FloatImage DrawTextureManager(Texmap& map, Scene& scene, const ClassDirectory& directory);
