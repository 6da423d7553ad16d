// The host application's session: the plug-ins loaded like the host loads them, the classes it
// can create, and the scenes it opens. Every subcommand works through one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginFolder.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/scene/Scene.h"
#include "imtl.h"

// The identity of the Kaleidra map, as its scenes save it: the class the map commands (stats,
// seeds, the editor's seed search) and the built-in demo work with.
#define KALEIDRA_MULTIMAP_CLASS_ID Class_ID(0x55C6D763, 0xC637BB2E)

class HostSession {
public:
    // Loads the main plug-in file pluginPath (DefaultPluginPath() when empty) and then every
    // other plug-in file of its folder (PluginFolder.h) into a host of the given version, and
    // registers the host's classes and those of every loaded file; what the folder's other files
    // reported is printed to standard error as warnings. Also makes a write past the process's
    // file-size limit fail (EFBIG) instead of ending the process (SIGXFSZ is ignored from then
    // on). Throws PluginLoadError when the main file cannot be used.
    explicit HostSession(const std::string& pluginPath = "", int hostYear = 2025);
    // Unloads the plug-ins in the reverse order of loading; every scene and map must be gone.
    ~HostSession();

    // The main plug-in file: the one pluginPath named.
    LoadedPlugin& Plugin() { return plugins->Main(); }
    // Every loaded plug-in file, the main one first, and what loading them reported.
    const PluginFolder& Plugins() const { return *plugins; }
    ClassDirectory& Classes() { return directory; }

    // Loads a scene file, printing its load warnings to standard error. Throws SceneError
    // naming the file, the place and the reason, or OutOfMemoryError naming the file.
    std::unique_ptr<Scene> OpenScene(const std::string& path);
    // The MultiMap (or any texture map) named `name` (its material-base name) among the
    // scene's objects. Throws std::runtime_error listing the names there are when none fits.
    Texmap* FindMap(Scene& scene, const std::wstring& name);
    // A new Kaleidra map, owned by the caller (DeleteThis). Throws std::runtime_error when no
    // loaded plug-in offers the class.
    Texmap* NewMultiMap();
    // A new texture map of the class classID, whichever loaded file offers it, owned by the
    // caller. Throws std::runtime_error when no loaded class is that texture map.
    Texmap* NewMap(const Class_ID& classID);
    // True when map is a Kaleidra map.
    bool IsPluginMap(Texmap& map);
    // True when map's class comes from one of the loaded plug-in files (the MultiMap, the UV
    // Jitter, ...), not from the host.
    bool IsFamilyMap(Texmap& map);

    // Bitmap files that could not be read during this session, each once, in the order met.
    std::vector<std::string> MissingFiles() const;

private:
    // Declared first, destroyed last: the directory only points into the plug-ins.
    std::unique_ptr<PluginFolder> plugins;
    ClassDirectory directory;
};

// The main plug-in file, the 2025 build of Kaleidra.dlt: $KALEIDRA_PLUGIN when set, else the
// one built beside this program. Its folder is the plug-in folder the session scans.
std::string DefaultPluginPath();
