#include "host/app/commands/Stats.h"

#include <stdexcept>

#include "host/app/commands/UsageError.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/session/QtModule.h"
#include "host/app/stats/PickReportText.h"

int RunStats(const std::string& pluginPath, const StatsRequest& request) {
    const KeyRange keys = ParsingOption([&] { return ParseKeyRange(request.keys); });
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    if (!opened.Session().IsPluginMap(*opened.Map())) {
        throw std::runtime_error("map \"" + request.map.mapName +
                                 "\" is not a Kaleidra map: it has no pick to report");
    }
    const PickReport report =
        ComputePickReport(opened.Session(), *opened.Map(), request.time, keys);
    if (!request.plot.empty()) {
        WriteImageFile(request.plot,
                       LoadQtModule().DrawBarChart(PickChart(report, request.map.mapName, keys)));
    }
    PrintPickReport(report, keys);
    return 0;
}
