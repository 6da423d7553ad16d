// Stand-in for the window-manager part of the Windows API: dialog procedures, the messages
// and notification codes that dialogs exchange, and the window and control styles that
// dialog templates carry. The stand-in host's window system (host/ui) implements the calls.
#pragma once

#include "windows.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define MAKELONG(low, high)                                         \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(low)) | \
                       (static_cast<DWORD>(static_cast<WORD>(high)) << 16)))
#define MAKEWPARAM(low, high) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high))))

// Messages.
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_USER 0x0400

// Notification codes, carried in the high word of WM_COMMAND's WPARAM.
#define BN_CLICKED 0
#define STN_CLICKED 0
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300

// Window styles.
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

// Dialog styles.
#define DS_SETFONT 0x40L

// Button styles: the low four bits choose the kind.
#define BS_PUSHBUTTON 0x0L
#define BS_DEFPUSHBUTTON 0x1L
#define BS_CHECKBOX 0x2L
#define BS_AUTOCHECKBOX 0x3L
#define BS_RADIOBUTTON 0x4L
#define BS_GROUPBOX 0x7L
#define BS_AUTORADIOBUTTON 0x9L
#define BS_TYPEMASK 0xFL

// Static styles: the low five bits choose the kind.
#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_RIGHT 0x2L
#define SS_BITMAP 0xEL
#define SS_TYPEMASK 0x1FL
#define SS_NOTIFY 0x100L
#define SS_SUNKEN 0x1000L

// Check states of buttons.
#define BST_UNCHECKED 0x0
#define BST_CHECKED 0x1

// Show states.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

extern "C" {
// Builds the dialog of template `lpTemplateName` (RT_DIALOG) of module `hInstance` as a child
// of `hWndParent` (or a top-level window when null), sends it WM_INITDIALOG with `dwInitParam`
// and returns its window. Null when the template is missing or malformed.
HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Destroys a window and its children.
BOOL WINAPI DestroyWindow(HWND hWnd);
// The child of dialog `hDlg` with control ID `nIDDlgItem`; null when there is none.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
// The ID of a dialog's control; 0 for a window that is not a control.
int WINAPI GetDlgCtrlID(HWND hWnd);
// Check state of a button: BST_CHECKED or BST_UNCHECKED.
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
// Checks `nIDCheckButton` and unchecks the other buttons whose IDs lie in
// [nIDFirstButton, nIDLastButton].
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
// Sends `Msg` to a dialog's procedure and returns its answer.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels of dialog `hDlg`, in place.
BOOL WINAPI MapDialogRect(HWND hDlg, RECT* lpRect);
}
