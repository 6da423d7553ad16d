// kaleidra render: a preview image of a scene's map over a layout of planks, objects or
// stripes; without a scene, the built-in demo floor.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "host/app/render/ImageSize.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/render/PreviewScene.h"
#include "host/app/render/ProgressBar.h"
#include "host/app/render/Renderer.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/SceneMaps.h"
#include "tools/kaleidra/Commands.h"

namespace {

// Ticks per frame at the host's default 30 frames per second; frames beyond this keep
// frame × 160 inside a TimeValue.
constexpr int kTicksPerFrame = 160;
constexpr int kLargestFrame = 10'000'000;

struct RenderOptions {
    std::string scenePath;
    std::string output;
    std::string mapName;
    std::string layout = "planks";
    std::string size = "512x512";
    int frame = 0;
    std::string keyMode;  // empty: as the map has it
    bool seedGiven = false;
    int seed = 0;
    int threads = 0;
    bool strict = false;
};

MapOverrides OverridesOf(const RenderOptions& options) {
    MapOverrides overrides;
    if (!options.keyMode.empty()) {
        overrides.keyMode = options.keyMode == "material" ? 0 : options.keyMode == "object" ? 1 : 2;
    }
    if (options.seedGiven) {
        overrides.seed = options.seed;
    }
    return overrides;
}

int RunRender(const std::string& pluginPath, const RenderOptions& options) {
    const ImageSize size = ParseImageSize(options.size);
    LayoutKind layout = LayoutKind::Planks;
    if (!ParseLayoutKind(options.layout, layout)) {
        throw std::runtime_error("unknown layout \"" + options.layout +
                                 "\" (planks, grid or stripes)");
    }
    if (options.scenePath.empty() && !options.mapName.empty()) {
        throw std::runtime_error("--map needs a SCENE; the demo has one map of its own");
    }
    CheckImageWritable(options.output);

    HostSession session(pluginPath);
    PreviewScene preview = options.scenePath.empty()
                               ? OpenDemoScene(session)
                               : OpenPreviewScene(session, options.scenePath, options.mapName);
    Texmap& map = *preview.map;
    ApplyOverrides(session, map, OverridesOf(options));

    RenderSettings settings;
    settings.layout = layout;
    settings.width = size.width;
    settings.height = size.height;
    settings.time = options.frame * kTicksPerFrame;
    settings.threads = options.threads;
    ProgressBar progress(size.height, ProgressBar::StderrIsTerminal());
    settings.progress = &progress;
    FloatImage image;
    {
        RenderScope scope(map, ReachableMaps({preview.scene.get()}), settings.time);
        image = RenderMap(scope, settings);
    }
    progress.Finish();

    ReportMissingFiles("render", session);
    const std::vector<std::string> missing = session.MissingFiles();
    if (options.strict && !missing.empty()) {
        std::fprintf(stderr, "kaleidra render: %zu bitmap file(s) missing; nothing written\n",
                     missing.size());
        return 1;
    }
    WriteImageFile(options.output, image);
    return 0;
}

}  // namespace

CommandAction AddRenderCommand(CLI::App& app) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand(
        "render",
        "Renders a preview image of a scene's map over a layout; without SCENE, the built-in "
        "demo floor");
    command->add_option("SCENE", options->scenePath, "The scene file (JSON); none: the demo");
    command
        ->add_option("-o,--output", options->output,
                     "The image file to write (.png, .exr, "
                     ".tif)")
        ->required();
    command->add_option("--map", options->mapName,
                        "The name of the map in the scene (default: its first Kaleidra map)");
    command->add_option("--layout", options->layout, "What keys the pixels carry")
        ->check(CLI::IsMember({"planks", "grid", "stripes"}))
        ->capture_default_str();
    command->add_option("--size", options->size, "The image size, WIDTHxHEIGHT")
        ->capture_default_str();
    command->add_option("--frame", options->frame, "The frame to render (160 ticks a frame)")
        ->check(CLI::Range(-kLargestFrame, kLargestFrame))
        ->capture_default_str();
    command->add_option("--key-mode", options->keyMode, "Overrides the map's \"Randomize by\"")
        ->check(CLI::IsMember({"material", "object", "tile"}));
    CLI::Option* seed = command->add_option("--seed", options->seed, "Overrides the map's seed");
    command->add_option("--threads", options->threads, "Render threads (0: every core)")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    command->add_flag("--strict", options->strict, "Missing bitmap files are an error");
    return ActionOf(*command, [options, seed](const std::string& plugin) {
        options->seedGiven = seed->count() > 0;
        return RunRender(plugin, *options);
    });
}
