// kaleidra rollout: the map's rollout, as the material editor shows it, written as an image.
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/app/pictures/RolloutPicture.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/session/OpenedMap.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct RolloutOptions {
    MapArguments map;
    std::string output;
    int time = 0;
};

int RunRollout(const std::string& pluginPath, const RolloutOptions& options) {
    CheckImageWritable(options.output);
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    const std::optional<FloatImage> picture = DrawRollout(*opened.Map(), options.time);
    if (!picture) {
        throw std::runtime_error("map \"" + options.map.mapName +
                                 "\" has no rollout: it is not a Kaleidra map");
    }
    WriteImageFile(options.output, *picture);
    return 0;
}

}  // namespace

CommandAction AddRolloutCommand(CLI::App& app) {
    auto options = std::make_shared<RolloutOptions>();
    CLI::App* command = app.add_subcommand(
        "rollout", "Writes the map's rollout, as the material editor shows it, to an image file");
    AddMapArguments(*command, options->map);
    command->add_option("-o,--output", options->output, "The image file to write (PNG, ...)")
        ->required();
    command->add_option("--time", options->time, "The time in ticks whose values it shows")
        ->capture_default_str();
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunRollout(plugin, *options); });
}
