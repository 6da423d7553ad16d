// kaleidra swatch: the map's viewport swatch as the host draws it, written as an image.
#include <memory>
#include <stdexcept>

#include "host/app/render/ImageWriter.h"
#include "host/app/render/Swatch.h"
#include "host/app/session/OpenedMap.h"
#include "tools/kaleidra/Commands.h"

namespace {

constexpr int kLargestSwatch = 8192;

struct SwatchOptions {
    MapArguments map;
    std::string output;
    int size = 64;
    int time = 0;
};

int RunSwatch(const std::string& pluginPath, const SwatchOptions& options) {
    if (options.size <= 0 || options.size > kLargestSwatch) {
        throw std::runtime_error("--size " + std::to_string(options.size) +
                                 ": the swatch's edge must be 1 to " +
                                 std::to_string(kLargestSwatch) + " pixels");
    }
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    WriteImageFile(options.output, DrawSwatch(*opened.Map(), options.time, options.size));
    ReportMissingFiles("swatch", opened.Session());
    return 0;
}

}  // namespace

CommandAction AddSwatchCommand(CLI::App& app) {
    auto options = std::make_shared<SwatchOptions>();
    CLI::App* command = app.add_subcommand(
        "swatch", "Writes the map's viewport swatch, as the host draws it, to an image file");
    AddMapArguments(*command, options->map);
    command->add_option("-o,--output", options->output, "The image file to write (PNG, ...)")
        ->required();
    command->add_option("--size", options->size, "The swatch's edge in pixels (1 to 8192)")
        ->capture_default_str();
    command->add_option("--time", options->time, "The time in ticks")->capture_default_str();
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunSwatch(plugin, *options); });
}
