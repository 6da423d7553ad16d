#include "ui/MultiMapDlgProc.h"

#include "map/MultiMap.h"
#include "resources/resource.h"
#include "shellapi.h"
#include "windows.h"

const wchar_t* const kMakerWebAddress = L"https://www.kaleidra.example/";

INT_PTR MultiMapDlgProc::DlgProc(TimeValue t, IParamMap2* pmap, HWND hWnd, UINT msg, WPARAM wParam,
                                 LPARAM lParam) {
    (void)t, (void)pmap, (void)hWnd, (void)lParam;
    if (msg != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case IDC_MANAGE_TEXTURES:
            map->ShowListView();
            break;
        case IDC_LOGO:
            // A page that fails to open leaves the rollout as it is.
            ShellExecuteW(nullptr, L"open", kMakerWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
            break;
        default:
            // Bound controls: the host's automatic interface has written the parameter.
            break;
    }
    return TRUE;
}

void MultiMapDlgProc::SetThing(ReferenceTarget* m) {
    map = static_cast<MultiMap*>(m);
}
