#include "host/app/commands/Seeds.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "host/app/commands/UsageError.h"
#include "host/app/seeds/SeedReportText.h"
#include "host/app/seeds/SeedSearch.h"
#include "host/app/session/OutOfMemory.h"

namespace {

bool ParseSide(const std::string& text, int& side) {
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, side);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// "COLSxROWS": elements across and rows.
void ParseLayoutSize(const std::string& text, int& cols, int& rows) {
    const std::string::size_type x = text.find('x');
    if (x == std::string::npos || !ParseSide(text.substr(0, x), cols) ||
        !ParseSide(text.substr(x + 1), rows)) {
        throw std::runtime_error("--size \"" + text + "\": expected COLSxROWS, e.g. 32x32");
    }
    if (cols < 1 || rows < 1 || cols > kMaxLayoutSide || rows > kMaxLayoutSide ||
        static_cast<long long>(cols) * rows > kMaxLayoutElements) {
        throw std::runtime_error("--size \"" + text + "\": each side must be 1 to " +
                                 std::to_string(kMaxLayoutSide) + ", at most " +
                                 std::to_string(kMaxLayoutElements) + " elements in all");
    }
}

KeyLayout LayoutOf(const SeedsRequest& request, std::string& name) {
    if (!request.keysFile.empty()) {
        name = "keys " + request.keysFile;
        return ReportingOutOfMemory("reading key file " + request.keysFile,
                                    [&] { return ReadKeyGrid(request.keysFile); });
    }
    int cols = 0;
    int rows = 0;
    ParsingOption([&] { ParseLayoutSize(request.size, cols, rows); });
    name = request.layout + " " + std::to_string(cols) + "x" + std::to_string(rows);
    if (request.layout != "planks" && request.layout != "grid") {
        throw UsageError("unknown layout \"" + request.layout + "\" (planks or grid)");
    }
    return ReportingOutOfMemory("building layout " + name, [&] {
        return request.layout == "planks" ? PlanksKeyLayout(cols, rows) : GridKeyLayout(cols, rows);
    });
}

}  // namespace

int RunSeeds(const std::string& pluginPath, const SeedsRequest& request) {
    SeedReport report;
    report.range = ParsingOption([&] { return ParseSeedRange(request.seeds); });
    KeyLayout layout = LayoutOf(request, report.layoutName);

    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    if (!opened.Session().IsPluginMap(*opened.Map())) {
        throw std::runtime_error("map \"" + request.map.mapName +
                                 "\" is not a Kaleidra map: it has no pick to search");
    }
    const std::string on = " on " + report.layoutName;
    std::optional<SeedSearch> search;
    ReportingOutOfMemory("preparing the search" + on, [&] {
        search.emplace(opened.Session(), *opened.Map(), request.time, std::move(layout),
                       request.threads);
    });
    ReportingOutOfMemory("searching seeds " + request.seeds + on, [&] {
        report.mapSeed = search->Score(search->MapSeed());
        report.result = search->Run(report.range, request.top);
    });
    if (request.json) {
        PrintSeedReportJson(*search, report);
    } else {
        PrintSeedReport(*search, report);
    }
    return 0;
}
