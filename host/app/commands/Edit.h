// kaleidra edit: the editor window on a scene's map, from the Qt module.
#pragma once

#include <string>

struct EditRequest {
    std::string scenePath;  // empty: the built-in demo floor
    std::string mapName;    // empty: the scene's outermost map of the plug-ins
    std::string layout = "planks";
    std::string size = "512x512";  // the preview's, WIDTHxHEIGHT
    int lastFrame = 100;           // the frame slider's end
    std::string screenshot;  // when not empty: write the window here once its preview shows, and
                             // return instead of waiting for the user
};

// Checks the request and opens the scene and its map before any window (a scene or map that
// cannot be edited throws std::runtime_error or SceneError with its reason), then starts Qt,
// shows the window and runs until it closes. Throws ModuleLoadError when the Qt module cannot be
// loaded. Returns the exit code.
int RunEdit(const std::string& pluginPath, const EditRequest& request);
