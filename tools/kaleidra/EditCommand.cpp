// kaleidra edit: the command line of the editor window (host/app/commands/Edit).
#include <memory>

#include "host/app/commands/Edit.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddEditCommand(CLI::App& app) {
    // The request is shared because CLI11 writes the parsed values through references into it
    // after this function returns; the action's capture keeps it alive until RunEdit.
    auto request = std::make_shared<EditRequest>();
    CLI::App* command = app.add_subcommand(
        "edit",
        "Opens the editor window: the map's rollout with a live preview, a frame slider, undo "
        "and saving; without SCENE, the built-in demo floor");
    // SCENE is optional here, unlike the map commands; NamesAFile runs only on a given value, so
    // an explicitly empty name is an error rather than the demo.
    command->add_option("SCENE", request->scenePath, "The scene file (JSON); none: the demo")
        ->check(NamesAFile());
    command->add_option("--map", request->mapName,
                        "The name of the map in the scene (default: the outermost map of the "
                        "plug-ins, a UV Jitter before the Kaleidra map it holds)");
    // capture_default_str shows the request's starting value in --help as the default.
    command->add_option("--layout", request->layout, "The preview's layout at the start")
        ->check(CLI::IsMember({"planks", "grid", "stripes", "plane"}))
        ->capture_default_str();
    command->add_option("--size", request->size, "The preview's size, WIDTHxHEIGHT")
        ->capture_default_str();
    // The frame slider needs at least frame 1; at most 100000 frames are accepted.
    command->add_option("--frames", request->lastFrame, "The frame slider's last frame")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    command
        ->add_option("--screenshot", request->screenshot,
                     "Writes the window, once its preview is shown, to this image file and "
                     "exits instead of waiting for the user")
        ->check(NamesAFile());
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunEdit(plugin, *request); });
}
