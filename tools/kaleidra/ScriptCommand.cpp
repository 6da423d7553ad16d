// kaleidra script: the command line of host/app/commands/Script.
#include <memory>

#include "host/app/commands/Script.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddScriptCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "script", "Runs a script against a scene; with -o saves the scene the script edited");
    // Made after the subcommand, which is fine: the bindings only need it to exist before parsing.
    auto request = std::make_shared<ScriptRequest>();
    command->add_option("SCENE", request->scenePath, "The scene file")
        ->required()
        ->check(NamesAFile());
    // FILE is optional because -e may give the text instead.
    command->add_option("FILE", request->scriptPath, "The script file (or give -e TEXT)")
        ->check(NamesAFile());
    command->add_option("-e", request->text, "Script text to run instead of a file");
    // The scene is saved only when the script ran without error, and an explicitly empty name is
    // refused.
    command
        ->add_option("-o", request->outPath,
                     "Save the edited scene here (only when the script ran without error)")
        ->check(NamesAFile());
    // Above 0 and at most kLongestScriptTimeoutSeconds; no default is captured, so an absent
    // --timeout leaves the request's own value.
    command
        ->add_option("--timeout", request->timeoutSeconds,
                     "Stop the script after this many seconds")
        ->check(SecondsUpTo(kLongestScriptTimeoutSeconds));
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunScript(plugin, *request); });
}
