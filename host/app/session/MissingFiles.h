// Bitmap files that could not be read (they render black), and why: what the commands list on
// standard error and what the editor shows in its status bar.
#pragma once

#include <string>
#include <vector>

#include "imtl.h"

struct MissingFile {
    std::string path;                // as the scene names it (UTF-8)
    std::string reason;              // the reader's, without the path in front; may be empty
    std::vector<std::string> users;  // the names of the maps using it (UTF-8), when asked for
};

// A file the image cache could not read, with the cache's reason for it.
MissingFile DescribeMissingFile(const std::string& path);

// The missing files among those used by the bitmap textures in maps, each once in the order the
// maps name them, with the names of the maps that use it. A file the image cache has not met
// yet is read now (on the interface thread, as every image read).
std::vector<MissingFile> MissingFilesOf(const std::vector<Texmap*>& maps);
