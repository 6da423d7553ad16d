// kaleidra rollout: the command line of host/app/commands/Rollout.
#include <memory>

#include "host/app/commands/Rollout.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddRolloutCommand(CLI::App& app) {
    // Shared so CLI11's writes and the action's read go to the same request after this function
    // returns.
    auto request = std::make_shared<RolloutRequest>();
    CLI::App* command = app.add_subcommand(
        "rollout", "Writes the map's rollout, as the material editor shows it, to an image file");
    AddMapArguments(*command, request->map);
    command->add_option("-o,--output", request->output, "The image file to write (PNG, ...)")
        ->required()
        ->check(NamesAFile());
    // Without --time the request's starting value is used and shown as the default in --help.
    command->add_option("--time", request->time, "The time in ticks whose values it shows")
        ->capture_default_str();
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunRollout(plugin, *request); });
}
