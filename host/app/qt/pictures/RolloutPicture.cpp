#include "host/app/qt/pictures/RolloutPicture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "host/app/qt/pictures/OffscreenQt.h"
#include "host/app/qt/pictures/QtImage.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/WindowHandles.h"
#include "iparamm2.h"

namespace {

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
