// The file names (bitmap files) a scene holds, as the file it is saved to writes them, so that
// the saved scene finds its files from its own folder, wherever that folder is moved or copied:
//
// - Each name is first taken where the renderer finds it: an absolute name is itself; a relative
//   one is looked for from the working folder, then in the scene's folder. A name found nowhere
//   is taken relative to the scene's folder.
// - A file in the saved file's folder or below it is written relative to that folder (forward
//   slashes, no "." or ".." parts), however the scene held it.
// - Any other file is written absolute (an absolute name as it was given), except that a
//   relative name of the scene that climbs out of its folder ("../textures/oak.png") is kept as
//   it is when the scene is saved in that same folder: from there it finds what it found before.
//
// A scene made in memory has the working folder as its folder, except that a relative name found
// nowhere there is written as it is: nothing tells where its file would be.
#pragma once

#include <filesystem>
#include <string>

class SavedFileNames {
public:
    // sceneFolder: the absolute folder the scene's relative names belong to (Scene::Folder()),
    // empty for a scene made in memory; savePath: the scene file being written. Its folder is
    // the one savePath names: a scene file that is a symbolic link is written for the link's
    // folder, where a load through the link looks for its files.
    SavedFileNames(const std::string& sceneFolder, const std::string& savePath);

    // name (UTF-8) as the saved file holds it.
    std::string Saved(const std::string& name) const;

private:
    std::filesystem::path sceneFolder;
    std::filesystem::path workingFolder;
    std::filesystem::path saveFolder;
    // Whether the working folder is the scene's folder, and whether the file is saved in it.
    bool workingInScene = false;
    bool savedInPlace = false;
};
