#include "host/app/qt/editor/RolloutRow.h"

#include <cstddef>

#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "iparamb2.h"

DialogWindow* RolloutDialog(IParamMap2& map) {
    return qobject_cast<DialogWindow*>(WidgetOf(map.GetHWnd()));
}

QRect ParamControlsRect(IParamMap2& map, ParamID id) {
    DialogWindow* dialog = RolloutDialog(map);
    ParamBlockDesc2* desc = map.GetDesc();
    if (dialog == nullptr || desc == nullptr || desc->IDtoIndex(id) < 0) {
        return {};
    }
    const ParamDef& def = desc->GetParamDef(id);
    QRect around;
    for (int k = 0; k < def.ctrl_count; ++k) {
        if (QWidget* control = dialog->Control(def.ctrl_IDs[static_cast<std::size_t>(k)])) {
            around = around.united(control->geometry());
        }
    }
    return around;
}

void OpenRowBelow(DialogWindow& dialog, const QRect& above, int height) {
    // QRect's bottom() is the last row inside; the row opens at the first one outside.
    const int cut = above.y() + above.height();
    for (int i = 0; i < dialog.ControlCount(); ++i) {
        QWidget* control = dialog.ControlAt(i);
        const QRect place = control->geometry();
        if (place.y() >= cut) {
            control->move(place.x(), place.y() + height);
        } else if (place.y() < above.y() && place.y() + place.height() > cut) {
            control->resize(place.width(), place.height() + height);
        }
    }
    dialog.setFixedSize(dialog.width(), dialog.height() + height);
}
