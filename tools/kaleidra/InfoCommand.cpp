// kaleidra info: the command line of host/app/commands/Info.
#include "host/app/commands/Info.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddInfoCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("info",
                                           "Shows the host version and the loaded plug-in's "
                                           "description, classes and LibVersion");
    return ActionOf(*command, RunInfo);
}
