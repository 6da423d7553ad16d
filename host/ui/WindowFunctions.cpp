// The window-manager calls of winuser.h over the Qt dialogs of DialogWindow.
#include <QAbstractButton>
#include <exception>

#include "host/ui/DialogTemplate.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "winuser.h"

namespace {

// Null when the handle names no live widget or the widget is not a DialogWindow, so every call
// below fails softly on stale or foreign handles.
DialogWindow* DialogOf(HWND handle) {
    return qobject_cast<DialogWindow*>(WidgetOf(handle));
}

// Also null when the dialog has no control with that id or the control is not a button.
QAbstractButton* ButtonOf(HWND dialog, int id) {
    DialogWindow* window = DialogOf(dialog);
    return window != nullptr ? qobject_cast<QAbstractButton*>(window->Control(id)) : nullptr;
}

}  // namespace

// WM_INITDIALOG goes to the dialog procedure only after the window is fully built, with
// dwInitParam as its lParam.
HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HRSRC found = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    if (found == nullptr) {
        return nullptr;
    }
    DialogWindow* dialog = nullptr;
    try {
        const DialogTemplate parsed = ParseDialogTemplate(
            LockResource(LoadResource(hInstance, found)), SizeofResource(hInstance, found));
        dialog = new DialogWindow(parsed, hInstance, lpDialogFunc, WidgetOf(hWndParent));
    } catch (const std::exception&) {
        // Windows answers a template it cannot build with no window, and so does the stand-in.
        return nullptr;
    }
    HWND handle = dialog->Handle();
    dialog->Send(WM_INITDIALOG, 0, dwInitParam);
    return handle;
}

// Deleting the widget also deletes its Qt children, and its destroyed signal removes it from the
// live set, so the handle then resolves to null.
BOOL WINAPI DestroyWindow(HWND hWnd) {
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr) {
        return FALSE;
    }
    delete widget;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    DialogWindow* dialog = DialogOf(hDlg);
    return dialog != nullptr ? HandleOf(dialog->Control(nIDDlgItem)) : nullptr;
}

// The id is looked up in the widget's direct parent, so a widget not placed directly in a
// DialogWindow, or the dialog itself, yields 0.
int WINAPI GetDlgCtrlID(HWND hWnd) {
    QWidget* widget = WidgetOf(hWnd);
    auto* dialog =
        widget != nullptr ? qobject_cast<DialogWindow*>(widget->parentWidget()) : nullptr;
    return dialog != nullptr ? dialog->ControlId(widget) : 0;
}

// A missing control or a control that is not a button reads as unchecked.
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    QAbstractButton* button = ButtonOf(hDlg, nIDButton);
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    QAbstractButton* button = ButtonOf(hDlg, nIDButton);
    if (button == nullptr) {
        return FALSE;
    }
    // Any value other than BST_CHECKED, BST_INDETERMINATE included, unchecks the button.
    button->setChecked(uCheck == BST_CHECKED);
    return TRUE;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    if (DialogOf(hDlg) == nullptr) {
        return FALSE;
    }
    // Ids in the range that have no button are skipped, and an nIDCheckButton outside the range
    // leaves every button in it unchecked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (QAbstractButton* button = ButtonOf(hDlg, id)) {
            button->setChecked(id == nIDCheckButton);
        }
    }
    return TRUE;
}

// Only dialogs receive messages: a control's handle or an unknown handle returns 0 and nothing is
// sent.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    DialogWindow* dialog = DialogOf(hWnd);
    return dialog != nullptr ? dialog->Send(Msg, wParam, lParam) : 0;
}

BOOL WINAPI MapDialogRect(HWND hDlg, RECT* lpRect) {
    DialogWindow* dialog = DialogOf(hDlg);
    if (dialog == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    const DialogBaseUnits units = dialog->BaseUnits();
    lpRect->left = HorizontalUnitsToPixels(units, lpRect->left);
    lpRect->right = HorizontalUnitsToPixels(units, lpRect->right);
    lpRect->top = VerticalUnitsToPixels(units, lpRect->top);
    lpRect->bottom = VerticalUnitsToPixels(units, lpRect->bottom);
    return TRUE;
}
