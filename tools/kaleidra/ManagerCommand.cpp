// kaleidra manager: the command line of host/app/commands/Manager.
#include <memory>

#include "host/app/commands/Manager.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddManagerCommand(CLI::App& app) {
    // Shared so the bindings into it outlive this function.
    auto request = std::make_shared<ManagerRequest>();
    CLI::App* command = app.add_subcommand(
        "manager",
        "Writes the map's texture-manager window, as \"Manage Textures\" opens it, to "
        "an image file");
    AddMapArguments(*command, request->map);
    // The image is required: without -o the command is a usage error before anything is opened.
    command->add_option("-o,--output", request->output, "The image file to write (PNG, ...)")
        ->required()
        ->check(NamesAFile());
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunManager(plugin, *request); });
}
