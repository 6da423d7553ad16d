// The plug-in files a host session loads, as the host scans its plug-in folder: the main file
// first (a file the user named, or the build's own), then every other plug-in file (*.dlt) of
// its folder in name order. The main file failing is fatal; any other file that cannot be used
// (not a plug-in, another host version, a missing export, a refused LibInitialize) is skipped
// with a warning naming it and why, as the host reports a plug-in it could not load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginLoader.h"

class PluginFolder {
public:
    // Loads mainPath, then the other *.dlt files of its folder (a file that is mainPath under
    // another name, a link to it, is not loaded twice). Throws PluginLoadError when the main
    // file cannot be used; nothing stays loaded then.
    PluginFolder(const PluginLoader& loader, const std::string& mainPath);
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;
    // Unloads in the reverse order of loading. Every object a plug-in made must be gone.
    ~PluginFolder();

    // Every loaded file in loading order; the main one first.
    const std::vector<std::unique_ptr<LoadedPlugin>>& Plugins() const { return plugins; }
    LoadedPlugin& Main() const { return *plugins.front(); }
    // The folder scanned (the main file's), and what loading it reported, in order.
    const std::string& Folder() const { return folder; }
    const std::vector<std::string>& Warnings() const { return warnings; }

    // Lists every class of every loaded file in directory, in loading order. A class whose
    // identity is listed already (by the host or an earlier file) stays with the first; the
    // later one is reported as a warning here.
    void RegisterClasses(ClassDirectory& directory);

    // The loaded file whose class descriptor desc is, or null (a host class).
    const LoadedPlugin* Offering(const ClassDesc* desc) const;

private:
    void LoadOthers(const PluginLoader& loader, const std::string& mainPath);

    std::string folder;
    std::vector<std::unique_ptr<LoadedPlugin>> plugins;
    std::vector<std::string> warnings;
};

// The other plug-in files of mainPath's folder, sorted by name: regular files (or links to
// them) whose name ends in ".dlt" (any case), mainPath itself left out. A folder that cannot be
// read adds a warning and gives none.
std::vector<std::string> OtherPluginFiles(const std::string& mainPath,
                                          std::vector<std::string>& warnings);
