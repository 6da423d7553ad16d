// A plug-in folder of a test's own: copies of built plug-in files (and of anything else) under
// the names a test gives them, in a fresh temporary folder. Copies, not links: a library opened
// under another path than the test program's own fixture is a second, independent load.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/scene_test_files.h"

// The tests' second plug-in file, one "Tile Test" texture map class.
#define TILE_TEST_CLASS_ID Class_ID(0x71E57E57, 0x2B0C4A19)

class PluginFolderFiles {
public:
    // Copies the file at from into the folder as name; the copy's path.
    std::string Copy(const std::string& from, const std::string& name) const {
        const std::string to = folder.File(name);
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    // A file that is no shared library at all.
    std::string Broken(const std::string& name) const {
        const std::string to = folder.File(name);
        WriteText(to, "not a shared library\n");
        return to;
    }
    std::string File(const std::string& name) const { return folder.File(name); }

    TempFolder folder;
};
