// kaleidra swatch: the command line of host/app/commands/Swatch.
#include <memory>

#include "host/app/commands/Swatch.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddSwatchCommand(CLI::App& app) {
    auto request = std::make_shared<SwatchRequest>();
    CLI::App* command = app.add_subcommand(
        "swatch", "Writes the map's viewport swatch, as the host draws it, to an image file");
    AddMapArguments(*command, request->map);
    command->add_option("-o,--output", request->output, "The image file to write (PNG, ...)")
        ->required()
        ->check(NamesAFile());
    command->add_option("--size", request->size, "The swatch's edge in pixels (1 to 8192)")
        ->capture_default_str();
    command->add_option("--time", request->time, "The time in ticks")->capture_default_str();
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunSwatch(plugin, *request); });
}
