// kaleidra manager: the map's texture-manager window, as "Manage Textures" opens it, written as
// an image.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct ManagerRequest {
    MapArguments map;
    std::string output;  // the image file
};

// Writes the window's picture; throws std::runtime_error naming the map when its window does
// not open. Returns the exit code.
int RunManager(const std::string& pluginPath, const ManagerRequest& request);
