// The plug-in's part of a map's rollout. The host's automatic parameter interface serves every
// control bound to a parameter; this procedure serves the two that are not: "Manage Textures"
// opens the texture-manager window, the logo opens the maker's web page.
#pragma once

#include "iparamm2.h"

class MultiMap;

// The address the logo opens.
extern const wchar_t* const kMakerWebAddress;

class MultiMapDlgProc : public ParamMap2UserDlgProc {
public:
    explicit MultiMapDlgProc(MultiMap* m) : map(m) {}
    ~MultiMapDlgProc() override = default;

    // Acts on WM_COMMAND only (TRUE); every other message is left to the host (FALSE). The
    // notification code is not looked at: any notification of a control acts like a click.
    INT_PTR DlgProc(TimeValue t, IParamMap2* pmap, HWND hWnd, UINT msg, WPARAM wParam,
                    LPARAM lParam) override;
    void DeleteThis() override { delete this; }
    // The host hands over the map the rollout now shows.
    void SetThing(ReferenceTarget* m) override;

    // The map whose rollout this serves; not owned.
    MultiMap* map;
};
