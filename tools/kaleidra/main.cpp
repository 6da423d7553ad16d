// The kaleidra command: the host application on our machines. Life cycle of every subcommand:
// load Kaleidra.dlt (entry point, exports, classes), open the scene (objects created through
// their class descriptors), update the map at the sample's time, evaluate or draw, end the
// render, delete the scene, unload the plug-in.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "KaleidraVersion.h"
#include "host/app/session/AllocatorArenas.h"
#include "host/app/session/HostSession.h"
#include "tools/kaleidra/Commands.h"

namespace {

using CommandAdder = CommandAction (*)(CLI::App&);

// The subcommand each action runs for: the one its Add function put last on app.
std::vector<std::pair<CLI::App*, CommandAction>> AddCommands(CLI::App& app) {
    std::vector<std::pair<CLI::App*, CommandAction>> commands;
    const CommandAdder adders[] = {
        AddInfoCommand,   AddEvalCommand,    AddStatsCommand,   AddSeedsCommand,  AddSwatchCommand,
        AddRenderCommand, AddRolloutCommand, AddManagerCommand, AddScriptCommand, AddEditCommand};
    for (CommandAdder add : adders) {
        const std::size_t before = app.get_subcommands({}).size();
        CommandAction action = add(app);
        const std::vector<CLI::App*> all = app.get_subcommands({});
        if (all.size() > before && action) {
            commands.emplace_back(all.back(), std::move(action));
        }
    }
    return commands;
}

// "kaleidra 2.04 (host 2025)": the project's version, and the host version the plug-in file this
// command would work with was built for, as loading it finds.
std::string VersionLine(const std::string& pluginPath) {
    const std::string program = std::string("kaleidra ") + KALEIDRA_VERSION_TEXT;
    try {
        const HostSession session(pluginPath);
        return program + " (host " + std::to_string(session.Plugins().Main().HostYear()) + ")";
    } catch (const std::exception& e) {
        return program + " (no plug-in loaded: " + e.what() + ")";
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenAllocatorArenasUnderAddressSpaceLimit();
    CLI::App app(
        "Kaleidra's host application: loads the Kaleidra plug-in like the host does and "
        "renders previews, evaluates samples and reports the pick of its maps.",
        "kaleidra");
    std::string pluginPath = DefaultPluginPath();
    app.add_option("--plugin", pluginPath,
                   "The plug-in to load (default: $KALEIDRA_PLUGIN or the "
                   "one built with this program)")
        ->capture_default_str();
    // Declared after --plugin, so that its value is set when the line is made.
    app.set_version_flag("--version", [&pluginPath] { return VersionLine(pluginPath); });
    app.require_subcommand(1);

    const auto commands = AddCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a missing subcommand before a word it did not expect: name the word.
        if (app.get_subcommands().empty() && !app.remaining().empty() &&
            dynamic_cast<const CLI::RequiredError*>(&e)) {
            std::cerr << "kaleidra: unknown subcommand \"" << app.remaining().front()
                      << "\"\nRun with --help for more information.\n";
            return 2;
        }
        // Help and version exit 0; every usage error exits 2, whatever CLI11's own number.
        return app.exit(e) == 0 ? 0 : 2;
    }
    for (const auto& [command, action] : commands) {
        if (command->parsed()) {
            return action();
        }
    }
    return 2;
}
