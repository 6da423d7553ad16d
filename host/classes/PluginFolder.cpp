#include "host/classes/PluginFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/classes/scene/SceneIds.h"
#include "host/text/Utf8.h"

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const std::string& file) {
    const fs::path path(file);
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool HasPluginExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dlt";
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

std::string ClassText(ClassDesc& desc) {
    const MCHAR* name = desc.ClassName();
    return "class \"" + ToUtf8(name ? name : L"") + "\" (" +
           DescribeClass(desc.SuperClassID(), desc.ClassID()) + ")";
}

}  // namespace

std::vector<std::string> OtherPluginFiles(const std::string& mainPath,
                                          std::vector<std::string>& warnings) {
    const fs::path main(mainPath);
    const fs::path folder = FolderOf(mainPath);
    std::vector<std::string> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        std::error_code kindError;
        // A folder or a device named *.dlt is nothing the loader could open.
        if (HasPluginExtension(file) && it->is_regular_file(kindError) && !SameFile(file, main)) {
            files.push_back(file.string());
        }
    }
    if (error) {
        warnings.push_back(folder.string() + ": the plug-in folder cannot be read: " +
                           error.message() + "; only " + mainPath + " is loaded");
        files.clear();
    }
    std::sort(files.begin(), files.end());
    return files;
}

PluginFolder::PluginFolder(const PluginLoader& loader, const std::string& mainPath)
    : folder(FolderOf(mainPath).string()) {
    plugins.push_back(loader.Load(mainPath));
    LoadOthers(loader, mainPath);
}

PluginFolder::~PluginFolder() {
    while (!plugins.empty()) {
        plugins.pop_back();
    }
}

void PluginFolder::LoadOthers(const PluginLoader& loader, const std::string& mainPath) {
    for (const std::string& file : OtherPluginFiles(mainPath, warnings)) {
        // Two names of one file (a link beside it) would open one library twice.
        const bool loaded = std::any_of(plugins.begin(), plugins.end(),
                                        [&](const auto& p) { return SameFile(p->Path(), file); });
        if (loaded) {
            continue;
        }
        try {
            plugins.push_back(loader.Load(file));
        } catch (const PluginLoadError& e) {
            warnings.push_back(std::string(e.what()) + "; the plug-in is skipped");
        }
    }
}

void PluginFolder::RegisterClasses(ClassDirectory& directory) {
    for (const auto& plugin : plugins) {
        for (ClassDesc* desc : plugin->Classes()) {
            if (directory.Register(desc)) {
                continue;
            }
            const ClassEntry* first = directory.Find(desc->SuperClassID(), desc->ClassID());
            if (!first || first->desc == desc) {
                continue;  // the same descriptor offered twice by one file
            }
            const LoadedPlugin* owner = Offering(first->desc);
            warnings.push_back(plugin->Path() + ": " + ClassText(*desc) +
                               " is already offered by " +
                               (owner ? owner->Path() : std::string("the host")) +
                               "; that one is kept and this one is not used");
        }
    }
}

const LoadedPlugin* PluginFolder::Offering(const ClassDesc* desc) const {
    for (const auto& plugin : plugins) {
        const auto& classes = plugin->Classes();
        if (std::find(classes.begin(), classes.end(), desc) != classes.end()) {
            return plugin.get();
        }
    }
    return nullptr;
}
