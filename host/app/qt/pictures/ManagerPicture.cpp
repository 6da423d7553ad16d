#include "host/app/qt/pictures/ManagerPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/app/qt/pictures/OffscreenQt.h"
#include "host/app/qt/pictures/QtImage.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/scripting/SceneScripting.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

struct ParamDlgDeleter {
    void operator()(ParamDlg* dlg) const { dlg->DeleteThis(); }
};

// The rollout's button captioned "Manage Textures", as a user finds it; null when none.
QAbstractButton* ManageTexturesButton(QWidget* rollout) {
    for (QAbstractButton* button : rollout->findChildren<QAbstractButton*>()) {
        if (button->text() == QLatin1String("Manage Textures")) {
            return button;
        }
    }
    return nullptr;
}

// The visible window titled "Manage Textures" that was not there before.
QWidget* NewManagerWindow(const QWidgetList& before) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QLatin1String("Manage Textures") &&
            !before.contains(w)) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

FloatImage DrawTextureManager(Texmap& map, Scene& scene, const ClassDirectory& directory) {
    // Declared first, so that the windows are gone before a Qt started here ends.
    const std::unique_ptr<QApplication> qt = StartOffscreenQt();
    init_MAXScript();
    install_scene_script_globals(scene, directory);
    dotnet::forms::install_forms_types();
    AutoParamDlg::Install();
    // The material editor renders a map's sample slot before its rollout is used, so the map
    // has been updated at the current time: its switch and weight lists follow its sub-map
    // list (a scene may hold them shorter).
    Interval valid = FOREVER;
    map.Update(GetCOREInterface()->GetTime(), valid);
    IMtlParams editor;
    std::unique_ptr<ParamDlg, ParamDlgDeleter> dlg(map.CreateParamDlg(nullptr, &editor));
    auto* master = dynamic_cast<IAutoMParamDlg*>(dlg.get());
    auto* rollout = master != nullptr && master->GetMap() != nullptr
                        ? qobject_cast<DialogWindow*>(WidgetOf(master->GetMap()->GetHWnd()))
                        : nullptr;
    QAbstractButton* button = rollout != nullptr ? ManageTexturesButton(rollout) : nullptr;
    if (button == nullptr) {
        throw std::runtime_error("it has no \"Manage Textures\" button: it is not a Kaleidra map");
    }
    const QWidgetList before = QApplication::topLevelWidgets();
    clear_script_error_log();
    button->click();
    QPointer<QWidget> window = NewManagerWindow(before);
    if (window == nullptr) {
        // The script's report went to the error output already.
        const std::string why =
            script_error_log().empty()
                ? "its texture manager did not open"
                : "its texture manager did not open (the report above says why)";
        throw std::runtime_error(why);
    }
    QApplication::processEvents();
    const QImage picture = window->grab().toImage();
    // Closing by the close box clears the map's window, as a user's close does.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return FromScreenImage(picture);
}
