// kaleidra stats: how a map's pick shares its keys among the entries of its list.
#include <memory>
#include <stdexcept>

#include "host/app/render/ImageWriter.h"
#include "host/app/session/OpenedMap.h"
#include "host/app/stats/BarChart.h"
#include "host/app/stats/PickReportText.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct StatsOptions {
    MapArguments map;
    std::string keys;
    std::string plot;
    int time = 0;
};

int RunStats(const std::string& pluginPath, const StatsOptions& options) {
    const KeyRange keys = ParseKeyRange(options.keys);
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    if (!opened.Session().IsPluginMap(*opened.Map())) {
        throw std::runtime_error("map \"" + options.map.mapName +
                                 "\" is not a Kaleidra map: it has no pick to report");
    }
    const PickReport report =
        ComputePickReport(opened.Session(), *opened.Map(), options.time, keys);
    // The plot is written before the table, so a plot that fails leaves no report half-done.
    if (!options.plot.empty()) {
        WriteImageFile(options.plot, DrawBarChart(PickChart(report, options.map.mapName, keys)));
    }
    PrintPickReport(report, keys);
    return 0;
}

}  // namespace

CommandAction AddStatsCommand(CLI::App& app) {
    auto options = std::make_shared<StatsOptions>();
    CLI::App* command = app.add_subcommand(
        "stats", "Reports how a Kaleidra map's pick shares keys among its entries");
    command->footer(
        "Reports, for each entry of a Kaleidra map's list, its weight share, its exact chance "
        "under the pick (counted over all 32768 pick draws, so the bias of draw mod total "
        "weight shows) and the share of a key range it receives. The pick of each key is the "
        "map's own: the map is evaluated for it as a material ID");
    AddMapArguments(*command, options->map);
    command->add_option("--keys", options->keys, "The keys, FROM..TO inclusive (at most 10^8)")
        ->required();
    command->add_option("--plot", options->plot,
                        "Also write a bar chart (PNG): per entry, weight share (blue), chance "
                        "(orange) and received share (green), with a title, the entries' "
                        "names, a value axis and a legend");
    command->add_option("--time", options->time, "The time in ticks")->capture_default_str();
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunStats(plugin, *options); });
}
