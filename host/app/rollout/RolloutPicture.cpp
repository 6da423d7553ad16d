#include "rollout/RolloutPicture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "AutoParamDlg.h"
#include "WindowHandles.h"
#include "images/QtImage.h"
#include "iparamm2.h"

namespace {

// Qt on the offscreen platform whatever the environment asks for (the picture must not depend on
// a display), when the program has not started Qt itself; null when it has.
std::unique_ptr<QApplication> StartOffscreenQt() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kaleidra";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

struct ParamDlgDeleter {
    void operator()(ParamDlg* dlg) const { dlg->DeleteThis(); }
};

}  // namespace

std::optional<FloatImage> DrawRollout(Texmap& map, TimeValue t) {
    // Declared first, so that the rollout is gone before a Qt started here ends.
    const std::unique_ptr<QApplication> qt = StartOffscreenQt();
    AutoParamDlg::Install();
    IMtlParams editor;
    std::unique_ptr<ParamDlg, ParamDlgDeleter> dlg(map.CreateParamDlg(nullptr, &editor));
    auto* master = dynamic_cast<IAutoMParamDlg*>(dlg.get());
    QWidget* rollout = master != nullptr && master->GetMap() != nullptr
                           ? WidgetOf(master->GetMap()->GetHWnd())
                           : nullptr;
    if (rollout == nullptr) {
        return std::nullopt;
    }
    dlg->SetTime(t);
    rollout->show();
    QApplication::processEvents();
    return FromScreenImage(rollout->grab().toImage());
}
