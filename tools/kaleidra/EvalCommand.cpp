// kaleidra eval: evaluates a map of a scene for samples read as JSON lines on standard input,
// one JSON line out per sample.
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/app/eval/ResultLine.h"
#include "host/app/eval/SampleLine.h"
#include "host/app/render/RenderScope.h"
#include "host/app/session/OpenedMap.h"
#include "host/app/session/SceneMaps.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct EvalOptions {
    MapArguments map;
    bool outsideRender = false;
};

// The keys of a sample line. A line without a node is a sample on no object, as the renderer
// shades one: keyed by object, the map falls back to the material ID.
SampleKeys KeysOf(const SampleLine& sample, SimpleNode& node) {
    SampleKeys keys;
    keys.time = sample.time;
    keys.mtlNum = sample.mtlNum;
    keys.node = sample.node ? &node : nullptr;
    keys.uvw = Point3(sample.uvw[0], sample.uvw[1], sample.uvw[2]);
    keys.uvw99 = Point3(0.0f, 0.0f, sample.uvw99);
    return keys;
}

int RunEval(const std::string& pluginPath, const EvalOptions& options) {
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    RenderScope scope(
        *opened.Map(), ReachableMaps({&opened.GetScene()}), 0,
        options.outsideRender ? RenderScope::Mode::Viewport : RenderScope::Mode::Render);
    SimpleShadeContext sc;
    std::string text;
    long lineNumber = 0;
    // Reading flushes what was written (standard input is tied to standard output), so a
    // failed output shows at the latest when the next line has been read.
    while (std::getline(std::cin, text)) {
        if (!std::cout) {
            throw std::runtime_error("cannot write to standard output after line " +
                                     std::to_string(lineNumber));
        }
        ++lineNumber;
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        SampleLine sample;
        try {
            sample = ParseSampleLine(text);
        } catch (const std::exception& e) {
            throw std::runtime_error("standard input, line " + std::to_string(lineNumber) + ": " +
                                     e.what());
        }
        scope.Update(sample.time);
        SimpleNode node(static_cast<ULONG>(sample.node.value_or(0)));
        std::cout << ResultLine(scope.Evaluate(sc, KeysOf(sample, node)));
    }
    ReportMissingFiles("eval", opened.Session());
    return 0;
}

}  // namespace

CommandAction AddEvalCommand(CLI::App& app) {
    auto options = std::make_shared<EvalOptions>();
    CLI::App* command = app.add_subcommand(
        "eval", "Evaluates a map for samples read as JSON lines on standard input");
    command->footer(
        "Reads one sample per line: "
        "{\"mtlNum\":int,\"node\":int,\"uvw99\":number,\"uvw\":[u,v,w],\"time\":int} (missing "
        "fields are 0, a sample without a node is on no object, empty lines are skipped); writes "
        "one line per sample: "
        "{\"color\":[r,g,b,a],\"mono\":m,\"perturb\":[x,y,z]}, each float with the fewest "
        "digits that read back as the same single-precision value. Output is per line: a bad "
        "line stops the command with its line number, after the lines before it were written");
    AddMapArguments(*command, options->map);
    command->add_flag("--outside-render", options->outsideRender,
                      "Evaluate as the viewport does (keys are material IDs) instead of inside "
                      "a render begun with flags 0");
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunEval(plugin, *options); });
}
