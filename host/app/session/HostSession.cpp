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
#include "host/text/Utf8.h"

HostSession::HostSession(const std::string& pluginPath, int hostYear) {
    // Past a file-size limit (ulimit -f) the system would end the process with SIGXFSZ in the
    // middle of a save, leaving its temporary file and losing the editor's unsaved work.
    // Ignored, the write fails with EFBIG instead, and every writer reports that as it reports
    // a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    plugin = PluginLoader(hostYear).Load(pluginPath.empty() ? DefaultPluginPath() : pluginPath);
    RegisterHostClasses(directory);
    for (ClassDesc* cd : plugin->Classes()) {
        directory.Register(cd);
    }
}

// Members go in reverse order: the directory only points into the plug-in, which unloads last.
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
    return static_cast<Texmap*>(plugin->Classes().at(0)->Create(FALSE));
}

bool HostSession::IsPluginMap(Texmap& map) {
    return map.ClassID() == plugin->Classes().at(0)->ClassID();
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
