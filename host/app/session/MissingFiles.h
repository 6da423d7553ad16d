// Bitmap files that could not be read (they render black), and why: what the commands list on
// standard error and what the editor shows in its status bar.
#pragma once

#include <string>
#include <vector>

#include "imtl.h"

// A row of a map's texture window: the map, and the row's number in its list, from 1 (the index
// of the entry in the map's `submaps` plus one).
struct TextureWindowRow {
    std::string map;  // the map's name (UTF-8)
    int row = 0;
};

struct MissingFile {
    std::string path;                // as the scene names it (UTF-8)
    std::string reason;              // the reader's, without the path in front; may be empty
    std::vector<std::string> users;  // the names of the maps using it (UTF-8), when asked for
    // The texture-window rows switched on that show it, when asked for.
    std::vector<TextureWindowRow> rows;
};

// A file the image cache could not read, with the cache's reason for it.
MissingFile DescribeMissingFile(const std::string& path);

// The missing files among those the bitmap textures reachable from roots use at time t, each
// once in the order a depth-first walk of the references meets them, with the names of the
// bitmap textures that use it and the texture-window rows that show it. A map with a list of
// sub-maps and their on/off switches (`submaps` and `submap_on` in its block, as a Kaleidra map
// has) uses only the entries switched on: an entry switched off renders nothing, so its file
// counts only when something else uses it too. A file the image cache has not met yet is read
// now (on the interface thread, as every image read).
std::vector<MissingFile> UsedMissingFiles(const std::vector<ReferenceMaker*>& roots, TimeValue t);
