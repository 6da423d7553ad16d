#include "host/app/qt/editor/FindSeedButton.h"

#include <algorithm>
#include <exception>

#include "host/app/qt/editor/RolloutRow.h"
#include "host/app/session/MapParams.h"
#include "host/ui/DialogUnits.h"
#include "host/ui/DialogWindow.h"

namespace {

// In dialog units, so that the row scales with the rollout's font as its own controls do.
constexpr int kButtonHeight = 12;
constexpr int kGap = 2;

}  // namespace

QPushButton* AddFindSeedButton(IParamMap2& map) {
    DialogWindow* dialog = RolloutDialog(map);
    IParamBlock2* block = map.GetParamBlock();
    if (dialog == nullptr || block == nullptr) {
        return nullptr;
    }
    QRect seedControls;
    try {
        seedControls = ParamControlsRect(map, ParamByName(*block, _M("seed")));
    } catch (const std::exception&) {
        return nullptr;  // a block without a seed has nothing to search
    }
    if (seedControls.isEmpty()) {
        return nullptr;
    }
    const auto pixelsHigh = [dialog](int units) {
        return DialogUnitsToPixels(dialog->BaseUnits(), 0, 0, 0, units).height();
    };
    const int buttonHeight = pixelsHigh(kButtonHeight);
    const int gap = pixelsHigh(kGap);
    OpenRowBelow(*dialog, seedControls, buttonHeight + 2 * gap);

    auto* button = new QPushButton(QObject::tr("Find Seed…"), dialog);
    button->setObjectName(QStringLiteral("findSeedButton"));
    button->setToolTip(QObject::tr("Search the seeds that give fewest equal neighbours"));
    const int width = std::max(button->sizeHint().width(), seedControls.width());
    button->setGeometry(seedControls.x() + seedControls.width() - width,
                        seedControls.y() + seedControls.height() + gap, width, buttonHeight);
    button->show();
    return button;
}
