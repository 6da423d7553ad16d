// kaleidra edit: the editor window. The scene and its map are opened before any window, so that
// a scene that does not load ends the command with its reason and no window at all.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "host/app/editor/EditorWindow.h"
#include "host/app/editor/PreviewRenderer.h"
#include "host/app/editor/ScriptWindows.h"
#include "host/app/pictures/QtImage.h"
#include "host/app/render/ImageSize.h"
#include "host/app/render/ImageWriter.h"
#include "host/scripting/SceneScripting.h"
#include "maxscript/maxscript.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct EditOptions {
    std::string scenePath;
    std::string mapName;
    std::string layout = "planks";
    std::string size = "512x512";
    int lastFrame = 100;
    std::string screenshot;
};

// True when Qt has somewhere to show windows: a platform chosen outright, or a display.
bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Waits, handling the window's events, until the newest preview is on show.
void WaitForPreview(EditorWindow& window) {
    QElapsedTimer clock;
    clock.start();
    while (window.PreviewPending()) {
        if (clock.elapsed() > 120'000) {
            throw std::runtime_error("the preview did not finish within two minutes");
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

int RunEdit(const std::string& pluginPath, const EditOptions& options) {
    EditorOptions editor;
    const ImageSize size = ParseImageSize(options.size);
    editor.width = size.width;
    editor.height = size.height;
    editor.lastFrame = options.lastFrame;
    if (!ParseLayoutKind(options.layout, editor.layout)) {
        throw std::runtime_error("unknown layout \"" + options.layout +
                                 "\" (planks, grid or stripes)");
    }
    if (!options.screenshot.empty()) {
        CheckImageWritable(options.screenshot);
        editor.showRenderTimes = false;
    }

    HostSession session(pluginPath);
    auto document = std::make_unique<EditorDocument>(session, options.scenePath, options.mapName);
    if (!session.IsPluginMap(document->Map())) {
        throw std::runtime_error("map \"" + document->MapName() +
                                 "\" has no rollout: it is not a Kaleidra map");
    }
    if (!HasDisplay()) {
        throw std::runtime_error(
            "no display to show the window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)");
    }

    // The host's script runtime knows the scene, as for `kaleidra script`: the texture
    // manager the rollout opens runs in it.
    init_MAXScript();
    install_scene_script_globals(document->GetScene(), session.Classes());

    int argc = 1;
    char name[] = "kaleidra";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kaleidra"));
    int code = 0;
    {
        EditorWindow window(session, std::move(document), editor);
        InstallScriptWindows(&window);
        window.documentOpened = [&session](EditorDocument& opened) {
            install_scene_script_globals(opened.GetScene(), session.Classes());
        };
        window.show();
        if (options.screenshot.empty()) {
            code = QApplication::exec();
        } else {
            WaitForPreview(window);
            QApplication::processEvents();
            WriteImageFile(options.screenshot, FromScreenImage(window.grab().toImage()));
        }
    }
    return code;
}

}  // namespace

CommandAction AddEditCommand(CLI::App& app) {
    auto options = std::make_shared<EditOptions>();
    CLI::App* command = app.add_subcommand(
        "edit",
        "Opens the editor window: the map's rollout with a live preview, a frame slider, undo "
        "and saving; without SCENE, the built-in demo floor");
    command->add_option("SCENE", options->scenePath, "The scene file (JSON); none: the demo");
    command->add_option("--map", options->mapName,
                        "The name of the map in the scene (default: its first Kaleidra map)");
    command->add_option("--layout", options->layout, "The preview's layout at the start")
        ->check(CLI::IsMember({"planks", "grid", "stripes"}))
        ->capture_default_str();
    command->add_option("--size", options->size, "The preview's size, WIDTHxHEIGHT")
        ->capture_default_str();
    command->add_option("--frames", options->lastFrame, "The frame slider's last frame")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    command->add_option("--screenshot", options->screenshot,
                        "Writes the window, once its preview is shown, to this image file and "
                        "exits instead of waiting for the user");
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunEdit(plugin, *options); });
}
