#include "host/app/commands/Eval.h"

#include <iostream>
#include <stdexcept>

#include "host/app/eval/ResultLine.h"
#include "host/app/eval/SampleLine.h"
#include "host/app/render/RenderScope.h"
#include "host/app/session/MissingFilesReport.h"
#include "host/app/session/SceneMaps.h"

namespace {

SampleKeys KeysOf(const SampleLine& sample, SimpleNode& node) {
    SampleKeys keys;
    keys.time = sample.time;
    keys.mtlNum = sample.mtlNum;
    keys.node = sample.node ? &node : nullptr;
    keys.uvw = Point3(sample.uvw[0], sample.uvw[1], sample.uvw[2]);
    keys.uvw99 = Point3(0.0f, 0.0f, sample.uvw99);
    for (const auto& [channel, uvw] : sample.channels) {
        keys.channels.emplace_back(channel, Point3(uvw[0], uvw[1], uvw[2]));
    }
    return keys;
}

}  // namespace

int RunEval(const std::string& pluginPath, const EvalRequest& request) {
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    RenderScope scope(
        *opened.Map(), ReachableMaps({&opened.GetScene()}), 0,
        request.outsideRender ? RenderScope::Mode::Viewport : RenderScope::Mode::Render);
    std::string text;
    long lineNumber = 0;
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
        // A new context per line: channels one line names read as the origin on the next.
        SimpleShadeContext sc;
        std::cout << ResultLine(scope.Evaluate(sc, KeysOf(sample, node)));
    }
    ReportMissingFiles("eval", opened.Session());
    return 0;
}
