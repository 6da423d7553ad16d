// kaleidra manager: the map's texture-manager window, as "Manage Textures" opens it, written as
// an image.
#include <memory>

#include "host/app/pictures/ManagerPicture.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/session/OpenedMap.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct ManagerOptions {
    MapArguments map;
    std::string output;
};

int RunManager(const std::string& pluginPath, const ManagerOptions& options) {
    CheckImageWritable(options.output);
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    try {
        WriteImageFile(options.output, DrawTextureManager(*opened.Map(), opened.GetScene(),
                                                          opened.Session().Classes()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("map \"" + options.map.mapName + "\": " + e.what());
    }
    return 0;
}

}  // namespace

CommandAction AddManagerCommand(CLI::App& app) {
    auto options = std::make_shared<ManagerOptions>();
    CLI::App* command = app.add_subcommand(
        "manager",
        "Writes the map's texture-manager window, as \"Manage Textures\" opens it, to "
        "an image file");
    AddMapArguments(*command, options->map);
    command->add_option("-o,--output", options->output, "The image file to write (PNG, ...)")
        ->required();
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunManager(plugin, *options); });
}
