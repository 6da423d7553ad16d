// kaleidra info: the command line of host/app/commands/Info.
#include <memory>
#include <string>

#include "host/app/commands/Info.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddInfoCommand(CLI::App& app) {
    CLI::App* command =
        app.add_subcommand("info",
                           "Shows the host version and, for every plug-in file loaded from the "
                           "plug-in folder, its description, classes and LibVersion; with "
                           "SCENE, the scene's roots and the objects whose plug-in is missing");
    // An empty string here means SCENE was not given, since NamesAFile rejects an explicitly empty
    // name before RunInfo runs.
    auto scenePath = std::make_shared<std::string>();
    command->add_option("SCENE", *scenePath, "A scene file (JSON) to check against the plug-ins")
        ->check(NamesAFile());
    // The lambda's copy of the pointer keeps the string alive until the action runs.
    return ActionOf(*command, [scenePath](const std::string& pluginPath) {
        return RunInfo(pluginPath, *scenePath);
    });
}
