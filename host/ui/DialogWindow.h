// A dialog built from a template as the host's window system makes it: one widget per control,
// placed through the dialog font's base units, each control's notifications delivered to the
// dialog procedure as WM_COMMAND.
#pragma once

#include <QWidget>
#include <vector>

#include "host/ui/DialogTemplate.h"
#include "host/ui/DialogUnits.h"
#include "winuser.h"

class DialogWindow : public QWidget {
    Q_OBJECT
public:
    // `module` serves the images that picture controls name.
    DialogWindow(const DialogTemplate& dialogTemplate, HINSTANCE module, DLGPROC procedure,
                 QWidget* parent);

    HWND Handle();
    DialogBaseUnits BaseUnits() const { return baseUnits_; }
    // The control with ID `id` (the first one, as GetDlgItem finds it); null when none.
    QWidget* Control(int id) const;
    int ControlId(const QWidget* widget) const;  // 0 when `widget` is not a control
    // The controls in template order.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    QWidget* ControlAt(int index) const {
        return controls_.at(static_cast<std::size_t>(index)).widget;
    }
    // Calls the dialog procedure; FALSE when there is none.
    INT_PTR Send(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends WM_COMMAND for a notification `code` of control `control`.
    void Notify(QWidget* control, WORD code);
    // Checks auto radio button `control` and unchecks the other auto radio buttons of its
    // group: the run of controls from the nearest one at or before it with WS_GROUP up to the
    // next one with WS_GROUP.
    void CheckInGroup(QWidget* control);

private:
    struct ControlEntry {
        std::uint32_t id;
        std::uint32_t style;
        bool autoRadio;
        QWidget* widget;
    };
    void AddControl(const DialogItemTemplate& item, HINSTANCE module);

    DLGPROC procedure_;
    DialogBaseUnits baseUnits_;
    std::vector<ControlEntry> controls_;
};
