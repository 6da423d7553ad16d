#include "host/app/qt/editor/OpenEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "host/app/qt/editor/ScriptWindows.h"
#include "host/app/qt/pictures/QtImage.h"
#include "host/app/render/ImageSize.h"
#include "host/app/render/ImageWriter.h"
#include "host/classes/images/ImageFileModule.h"
#include "host/scripting/SceneScripting.h"
#include "host/ui/HostTheme.h"
#include "maxscript/maxscript.h"

namespace {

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

EditorOptions OptionsOf(const EditRequest& request) {
    EditorOptions options;
    const ImageSize size = ParseImageSize(request.size);
    options.width = size.width;
    options.height = size.height;
    options.lastFrame = request.lastFrame;
    if (!ParseLayoutKind(request.layout, options.layout)) {
        throw std::runtime_error("unknown layout \"" + request.layout +
                                 "\" (planks, grid or stripes)");
    }
    // A picture that is the same on every machine: no render times in it.
    options.showRenderTimes = request.screenshot.empty();
    return options;
}

}  // namespace

std::unique_ptr<EditorWindow> OpenEditorWindow(HostSession& session,
                                               std::unique_ptr<EditorDocument> document,
                                               const EditorOptions& options) {
    // The texture manager that the rollout opens runs in the host's script runtime.
    init_MAXScript();
    install_scene_script_globals(document->GetScene(), session.Classes());
    auto window = std::make_unique<EditorWindow>(session, std::move(document), options);
    // Bitmaps for a scene's maps usually sit beside it: Add Bitmaps starts there.
    InstallScriptWindows(window.get(), [editor = QPointer<EditorWindow>(window.get())] {
        if (!editor || editor->Document().Path().empty()) {
            return std::wstring();
        }
        return std::filesystem::absolute(editor->Document().Path()).parent_path().wstring();
    });
    window->documentOpened = [&session](EditorDocument& opened) {
        install_scene_script_globals(opened.GetScene(), session.Classes());
    };
    return window;
}

int OpenEditor(const std::string& pluginPath, const EditRequest& request) {
    const EditorOptions options = OptionsOf(request);
    if (!request.screenshot.empty()) {
        CheckImageWritable(request.screenshot);
    }
    HostSession session(pluginPath);
    auto document = std::make_unique<EditorDocument>(session, request.scenePath, request.mapName);
    if (!session.IsFamilyMap(document->Map())) {
        throw std::runtime_error("map \"" + document->MapName() +
                                 "\" has no rollout: it is not a Kaleidra map");
    }
    if (!HasDisplay()) {
        throw std::runtime_error(
            "no display to show the window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)");
    }

    const ImageFilesPreload imageFiles;
    int argc = 1;
    char name[] = "kaleidra";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kaleidra"));
    ApplyHostTheme(app);
    std::unique_ptr<EditorWindow> window = OpenEditorWindow(session, std::move(document), options);
    window->show();
    if (request.screenshot.empty()) {
        return QApplication::exec();
    }
    WaitForPreview(*window);
    QApplication::processEvents();
    WriteImageFile(request.screenshot, FromScreenImage(window->grab().toImage()));
    return 0;
}
