#include "host/app/commands/Render.h"

#include <cstdio>
#include <stdexcept>

#include "host/app/commands/UsageError.h"
#include "host/app/render/ImageSize.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/render/PreviewScene.h"
#include "host/app/render/ProgressBar.h"
#include "host/app/render/Renderer.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MissingFilesReport.h"
#include "host/app/session/OutOfMemory.h"
#include "host/app/session/SceneMaps.h"
#include "maxapi.h"

namespace {

MapOverrides OverridesOf(const RenderRequest& request) {
    MapOverrides overrides;
    if (!request.keyMode.empty()) {
        overrides.keyMode = request.keyMode == "material" ? 0
                            : request.keyMode == "object" ? 1
                            : request.keyMode == "cell"   ? 3
                                                          : 2;
    }
    if (request.seedGiven) {
        overrides.seed = request.seed;
    }
    return overrides;
}

}  // namespace

int RunRender(const std::string& pluginPath, const RenderRequest& request) {
    const ImageSize size = ParsingOption([&] { return ParseImageSize(request.size); });
    LayoutKind layout = LayoutKind::Planks;
    if (!ParseLayoutKind(request.layout, layout)) {
        throw std::runtime_error("unknown layout \"" + request.layout +
                                 "\" (planks, grid or stripes)");
    }
    if (request.scenePath.empty() && !request.mapName.empty()) {
        throw std::runtime_error("--map needs a SCENE; the demo has one map of its own");
    }
    CheckImageWritable(request.output);

    HostSession session(pluginPath);
    PreviewScene preview = request.scenePath.empty()
                               ? OpenDemoScene(session)
                               : OpenPreviewScene(session, request.scenePath, request.mapName);
    Texmap& map = *preview.map;
    ApplyOverrides(session, map, OverridesOf(request));

    RenderSettings settings;
    settings.layout = layout;
    settings.width = size.width;
    settings.height = size.height;
    settings.time = request.frame * GetTicksPerFrame();
    settings.threads = request.threads;
    ProgressBar progress(size.height, ProgressBar::StderrIsTerminal());
    settings.progress = &progress;
    FloatImage image;
    {
        RenderScope scope(map, ReachableMaps({preview.scene.get()}), settings.time);
        const std::string pixels = std::to_string(size.width) + "x" + std::to_string(size.height);
        image = ReportingOutOfMemory("rendering " + pixels + " pixels",
                                     [&] { return RenderMap(scope, settings); });
    }
    progress.Finish();

    ReportMissingFiles("render", session);
    const std::vector<std::string> missing = session.MissingFiles();
    if (request.strict && !missing.empty()) {
        std::fprintf(stderr, "kaleidra render: %zu bitmap file(s) missing; nothing written\n",
                     missing.size());
        return 1;
    }
    WriteImageFile(request.output, image);
    return 0;
}
