// The window system's side of block descriptors. The runtime has no windows: it tells the
// window system that registered here when the plug-in attaches a dialog procedure to a
// descriptor and when it asks for a descriptor's controls to be redrawn.
#pragma once

#include "iparamb2.h"

class ParamMapLink {
public:
    virtual ~ParamMapLink() = default;
    // SetUserDlgProc was called on `desc`; an open rollout may take the procedure.
    virtual void UserDlgProcSet(ParamBlockDesc2* desc, ParamMap2UserDlgProc* proc) = 0;
    // InvalidateUI recorded a request on `desc`; the open rollouts redraw and consume it.
    virtual void UIInvalidated(ParamBlockDesc2* desc) = 0;
};

// Replaces the registered link (null removes it). Not owned.
void SetParamMapLink(ParamMapLink* link);
