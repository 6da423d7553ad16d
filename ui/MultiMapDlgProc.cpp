#include "ui/MultiMapDlgProc.h"

#include "map/MultiMap.h"
#include "shellapi.h"
#include "windows.h"

const wchar_t* const kMakerWebAddress = L"https://www.kaleidra.example/";

namespace {

// Control IDs of the rollout's template that the plug-in serves itself.
constexpr int kManageTexturesButton = 1001;
constexpr int kLogoPicture = 1007;

}  // namespace

INT_PTR MultiMapDlgProc::DlgProc(TimeValue t, IParamMap2* pmap, HWND hWnd, UINT msg, WPARAM wParam,
                                 LPARAM lParam) {
    (void)t, (void)pmap, (void)hWnd, (void)lParam;
    if (msg != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case kManageTexturesButton:
            map->ShowListView();
            break;
        case kLogoPicture:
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
