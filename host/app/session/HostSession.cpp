#include "host/app/session/HostSession.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "host/app/session/OutOfMemory.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/images/ImageCache.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/classes/scene/SceneIds.h"
#include "host/text/Utf8.h"

HostSession::HostSession(const std::string& pluginPath, int hostYear) {
    // Past a file-size limit (ulimit -f) the system would end the process with SIGXFSZ in the
    // middle of a save, leaving its temporary file and losing the editor's unsaved work.
    // Ignored, the write fails with EFBIG instead, and every writer reports that as it reports
    // a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    plugins = std::make_unique<PluginFolder>(PluginLoader(hostYear),
                                             pluginPath.empty() ? DefaultPluginPath() : pluginPath);
    RegisterHostClasses(directory);
    plugins->RegisterClasses(directory);
    for (const std::string& warning : plugins->Warnings()) {
        std::cerr << "warning: " << warning << "\n";
    }
}

// Members go in reverse order: the directory only points into the plug-ins, which unload last.
HostSession::~HostSession() = default;

std::unique_ptr<Scene> HostSession::OpenScene(const std::string& path) {
    std::unique_ptr<Scene> scene =
        ReportingOutOfMemory("reading scene " + path, [&] { return LoadScene(path, directory); });
    for (const std::string& warning : scene->LoadWarnings()) {
        std::cerr << "warning: " << warning << "\n";
    }
    // Bitmap paths relative to the scene file work whatever the working folder.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        ImageCache::Global().AddSearchFolder(folder.string());
    }
    return scene;
}

Texmap* HostSession::FindMap(Scene& scene, const std::wstring& name) {
    const std::vector<Texmap*> maps = ReachableMaps({&scene});
    std::string names;
    for (Texmap* map : maps) {
        if (std::wstring(map->GetName().data()) == name) {
            return map;
        }
        names += (names.empty() ? "\"" : ", \"") + ToUtf8(map->GetName().data()) + "\"";
    }
    throw std::runtime_error("no map named \"" + ToUtf8(name) + "\" in the scene; its maps are " +
                             (names.empty() ? std::string("none") : names));
}

Texmap* HostSession::NewMultiMap() {
    return NewMap(KALEIDRA_MULTIMAP_CLASS_ID);
}

Texmap* HostSession::NewMap(const Class_ID& classID) {
    const ClassEntry* entry = directory.Find(TEXMAP_CLASS_ID, classID);
    if (!entry) {
        throw std::runtime_error("no loaded plug-in offers the texture map class (" +
                                 HexId(classID.PartA()) + ", " + HexId(classID.PartB()) + ")");
    }
    void* made = entry->desc->Create(FALSE);
    if (!made) {
        throw std::runtime_error("the texture map class (" + HexId(classID.PartA()) + ", " +
                                 HexId(classID.PartB()) + ") could not create a map");
    }
    return static_cast<Texmap*>(static_cast<Animatable*>(made));
}

bool HostSession::IsPluginMap(Texmap& map) {
    return map.SuperClassID() == TEXMAP_CLASS_ID && map.ClassID() == KALEIDRA_MULTIMAP_CLASS_ID;
}

bool HostSession::IsFamilyMap(Texmap& map) {
    const Class_ID id = map.ClassID();
    for (const auto& plugin : plugins->Plugins()) {
        for (ClassDesc* cd : plugin->Classes()) {
            if (cd->SuperClassID() == map.SuperClassID() && cd->ClassID() == id) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> HostSession::MissingFiles() const {
    return ImageCache::Global().MissingFiles();
}

std::string DefaultPluginPath() {
    const char* fromEnvironment = std::getenv("KALEIDRA_PLUGIN");
    if (fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return KALEIDRA_BUILT_PLUGIN;
}
