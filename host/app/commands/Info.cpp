#include "host/app/commands/Info.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "host/app/session/HostSession.h"
#include "host/text/Utf8.h"

namespace {

std::string Hex8(unsigned long value) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

std::string Text(const MCHAR* text) {
    return text ? ToUtf8(text) : std::string();
}

void PrintPlugin(HostSession& session, const LoadedPlugin& plugin) {
    std::cout << "Plug-in file: " << plugin.Path() << '\n'
              << "Description: " << ToUtf8(plugin.Description()) << '\n'
              << "LibVersion: " << Hex8(plugin.Version()) << " (host "
              << PluginLoader::DescribeVersion(plugin.Version()) << ")\n"
              << "Classes: " << plugin.Classes().size() << '\n';
    for (ClassDesc* cd : plugin.Classes()) {
        const Class_ID id = cd->ClassID();
        const ClassEntry* listed = session.Classes().Find(cd->SuperClassID(), id);
        std::cout << "  " << Text(cd->ClassName()) << ": class ID (" << Hex8(id.PartA()) << ", "
                  << Hex8(id.PartB()) << "), super class " << Hex8(cd->SuperClassID())
                  << (listed && listed->desc == cd ? "" : " (not used: offered first elsewhere)")
                  << '\n';
    }
}

void PrintScene(HostSession& session, const std::string& scenePath) {
    const std::unique_ptr<Scene> scene = session.OpenScene(scenePath);
    std::cout << "Scene: " << scenePath << '\n' << "Roots: " << scene->NumRoots() << '\n';
    for (int r = 0; r < scene->NumRoots(); ++r) {
        std::cout << "  \"" << ToUtf8(scene->RootName(r).data()) << "\": ";
        if (MtlBase* root = scene->GetRoot(r)) {
            MSTR className;
            root->GetClassName(className, false);
            std::cout << ToUtf8(className.data()) << " \"" << ToUtf8(root->GetName().data())
                      << "\"\n";
        } else {
            std::cout << "empty\n";
        }
    }
    std::cout << "Missing objects: " << scene->MissingObjects().size() << '\n';
    for (const std::string& missing : scene->MissingObjects()) {
        std::cout << "  " << missing << '\n';
    }
}

}  // namespace

int RunInfo(const std::string& pluginPath, const std::string& scenePath) {
    HostSession session(pluginPath);
    const PluginLoader host(2025);
    std::cout << "Host version: " << PluginLoader::DescribeVersion(host.HostVersion()) << '\n'
              << "Plug-in folder: " << session.Plugins().Folder() << '\n'
              << "Plug-in files: " << session.Plugins().Plugins().size() << '\n';
    for (const auto& plugin : session.Plugins().Plugins()) {
        PrintPlugin(session, *plugin);
    }
    if (!scenePath.empty()) {
        PrintScene(session, scenePath);
    }
    return 0;
}
