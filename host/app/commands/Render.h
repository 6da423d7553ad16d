// kaleidra render: a preview image of a scene's map over a layout, or of the built-in demo.
#pragma once

#include <string>

struct RenderRequest {
    std::string scenePath;  // empty: the built-in demo floor
    std::string mapName;    // empty: the scene's outermost map of the plug-ins
    std::string output;     // the image file (.png, .tif, .exr)
    std::string layout = "planks";
    std::string size = "512x512";  // WIDTHxHEIGHT
    int frame = 0;
    std::string keyMode;  // "material", "object" or "tile"; empty: as the map has it
    bool seedGiven = false;
    int seed = 0;         // set on the map before rendering when seedGiven
    int threads = 0;      // 0: every core
    bool strict = false;  // missing bitmap files are an error and nothing is written
};

// Renders and writes the image, listing missing bitmap files on standard error. Throws
// std::runtime_error for bad settings, an unwritable output or a scene that does not load.
// Returns the exit code: 1 when strict and a bitmap file was missing.
int RunRender(const std::string& pluginPath, const RenderRequest& request);
