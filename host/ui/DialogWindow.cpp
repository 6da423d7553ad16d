/*
 * Builds a fixed-size Qt dialog from a parsed template. The constructor picks the font, derives
 * base units from it, converts the frame and each item from dialog units to pixels, and appends
 * one entry per control to controls_ in template order. Control, ControlId and CheckInGroup search
 * that vector linearly. Notifications reach the dialog procedure through Send as WM_COMMAND,
 * carrying the control's ID and handle.
 */
#include "host/ui/DialogWindow.h"

#include <QAbstractButton>

#include "host/ui/DialogControls.h"
#include "host/ui/WindowHandles.h"

DialogWindow::DialogWindow(const DialogTemplate& dialogTemplate, HINSTANCE module,
                           DLGPROC procedure, QWidget* parent)
    : QWidget(parent), procedure_(procedure) {
    // Templates without a font use the system font; the stand-in's is the same sans serif.
    const QFont font = dialogTemplate.hasFont
                           ? DialogFont(dialogTemplate.typeface, dialogTemplate.pointSize,
                                        dialogTemplate.weight, dialogTemplate.italic)
                           : DialogFont(u"MS Sans Serif", 8, 0, false);
    setFont(font);
    // Measured from the same font the widget draws with, so control positions scale with the text
    // they hold.
    baseUnits_ = BaseUnitsOf(font);
    setWindowTitle(QString::fromStdU16String(dialogTemplate.caption));
    const QRect frame = DialogUnitsToPixels(baseUnits_, dialogTemplate.x, dialogTemplate.y,
                                            dialogTemplate.cx, dialogTemplate.cy);
    setGeometry(frame);
    // Fixing the size to the converted frame keeps the layout the template gave from being
    // stretched.
    setFixedSize(frame.size());
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        AddControl(item, module);
    }
}

HWND DialogWindow::Handle() {
    return HandleOf(this);
}

void DialogWindow::AddControl(const DialogItemTemplate& item, HINSTANCE module) {
    const QRect pixels = DialogUnitsToPixels(baseUnits_, item.x, item.y, item.cx, item.cy);
    CreatedControl created = CreateDialogControl(item, pixels, module, *this);
    // Windows puts the first control on top: each new one goes below those made before it.
    created.widget->lower();
    created.widget->setVisible((item.style & WS_VISIBLE) != 0);
    created.widget->setEnabled((item.style & WS_DISABLED) == 0);
    // Entries keep template order, which CheckInGroup relies on to find a control's group.
    controls_.push_back(ControlEntry{item.id, item.style, created.autoRadio, created.widget});
}

QWidget* DialogWindow::Control(int id) const {
    for (const auto& control : controls_) {
        // On duplicate IDs the earliest control in template order is returned.
        if (control.id == static_cast<std::uint32_t>(id)) {
            return control.widget;
        }
    }
    return nullptr;
}

int DialogWindow::ControlId(const QWidget* widget) const {
    for (const auto& control : controls_) {
        if (control.widget == widget) {
            return static_cast<int>(control.id);
        }
    }
    // A control whose own ID is 0 also yields 0.
    return 0;
}

INT_PTR DialogWindow::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure_ != nullptr ? procedure_(Handle(), message, wParam, lParam) : FALSE;
}

void DialogWindow::Notify(QWidget* control, WORD code) {
    const int id = ControlId(control);
    // MAKEWPARAM puts the ID in the low word and the notification code in the high word; lParam
    // carries the control's handle.
    Send(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(HandleOf(control)));
}

void DialogWindow::CheckInGroup(QWidget* control) {
    std::size_t index = 0;
    while (index < controls_.size() && controls_[index].widget != control) {
        ++index;
    }
    if (index == controls_.size()) {
        return;
    }
    std::size_t first = index;
    // Walks back to the nearest control carrying WS_GROUP, or to the first control when none
    // before it does.
    while (first > 0 && (controls_[first].style & WS_GROUP) == 0) {
        --first;
    }
    // For styles G, -, -, G and a click on index 2, first is 0 and the scan covers 0 to 2,
    // stopping at 3. Only auto radio entries change.
    for (std::size_t i = first; i < controls_.size(); ++i) {
        if (i > first && (controls_[i].style & WS_GROUP) != 0) {
            break;
        }
        if (controls_[i].autoRadio) {
            static_cast<QAbstractButton*>(controls_[i].widget)->setChecked(i == index);
        }
    }
}
