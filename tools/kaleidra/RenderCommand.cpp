// kaleidra render: the command line of host/app/commands/Render.
#include <memory>

#include "host/app/commands/Render.h"
#include "tools/kaleidra/Commands.h"

namespace {

// The frame range --frame accepts: far past any scene, well inside the ticks' 32 bits.
constexpr int kLargestFrame = 10'000'000;

}  // namespace

CommandAction AddRenderCommand(CLI::App& app) {
    auto request = std::make_shared<RenderRequest>();
    CLI::App* command = app.add_subcommand(
        "render",
        "Renders a preview image of a scene's map over a layout; without SCENE, the built-in "
        "demo floor");
    command->add_option("SCENE", request->scenePath, "The scene file (JSON); none: the demo")
        ->check(NamesAFile());
    command
        ->add_option("-o,--output", request->output,
                     "The image file to write (.png, .exr, "
                     ".tif)")
        ->required()
        ->check(NamesAFile());
    command->add_option("--map", request->mapName,
                        "The name of the map in the scene (default: the outermost map of the "
                        "plug-ins, a UV Jitter before the Kaleidra map it holds)");
    command->add_option("--layout", request->layout, "What keys the pixels carry")
        ->check(CLI::IsMember({"planks", "grid", "stripes", "plane"}))
        ->capture_default_str();
    command->add_option("--size", request->size, "The image size, WIDTHxHEIGHT")
        ->capture_default_str();
    // The range keeps the ticks inside 32 bits: at 160 ticks a frame, 10,000,000 frames are
    // 1,600,000,000 ticks, below 2,147,483,647, and likewise for the negative end.
    command->add_option("--frame", request->frame, "The frame to render (160 ticks a frame)")
        ->check(CLI::Range(-kLargestFrame, kLargestFrame))
        ->capture_default_str();
    // No default is captured: an empty keyMode leaves the map's own setting.
    command
        ->add_option("--key-mode", request->keyMode,
                     "Overrides the map's \"Randomize by\" (\"Key by\" of a UV Jitter, which "
                     "also takes cell)")
        ->check(CLI::IsMember({"material", "object", "tile", "cell"}));
    // The option is kept so the action can tell whether --seed was given; an explicit seed equal
    // to the field's starting value would otherwise look like no override.
    CLI::Option* seed = command->add_option("--seed", request->seed, "Overrides the map's seed");
    // 0 is allowed and stands for every core; more than 1024 is a usage error.
    command->add_option("--threads", request->threads, "Render threads (0: every core)")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    command->add_flag("--strict", request->strict, "Missing bitmap files are an error");
    // seedGiven is set inside the action, not here, because count() is known only after parsing.
    return ActionOf(*command, [request, seed](const std::string& plugin) {
        request->seedGiven = seed->count() > 0;
        return RunRender(plugin, *request);
    });
}
