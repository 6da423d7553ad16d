// kaleidra stats: the command line of host/app/commands/Stats.
#include <memory>

#include "host/app/commands/Stats.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddStatsCommand(CLI::App& app) {
    auto request = std::make_shared<StatsRequest>();
    CLI::App* command = app.add_subcommand(
        "stats", "Reports how a Kaleidra map's pick shares keys among its entries");
    command->footer(
        "Reports, for each entry of a Kaleidra map's list, its weight share, its exact chance "
        "under the pick (counted over all 32768 pick draws, so the bias of draw mod total "
        "weight shows) and the share of a key range it receives. The pick of each key is the "
        "map's own: the map is evaluated for it as a material ID");
    AddMapArguments(*command, request->map);
    command->add_option("--keys", request->keys, "The keys, FROM..TO inclusive (at most 10^8)")
        ->required();
    command
        ->add_option("--plot", request->plot,
                     "Also write a bar chart (PNG): per entry, weight share (blue), chance "
                     "(orange) and received share (green), with a title, the entries' "
                     "names, a value axis and a legend")
        ->check(NamesAFile());
    command->add_option("--time", request->time, "The time in ticks")->capture_default_str();
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunStats(plugin, *request); });
}
