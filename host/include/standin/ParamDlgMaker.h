// The window system that builds automatic parameter dialogs registers itself here; the runtime
// itself has no windows, so ClassDesc2::CreateParamDlgs answers null until one is registered.
#pragma once

#include "iparamb2.h"

using AutoParamDlgMaker = IAutoMParamDlg* (*)(ClassDesc2* cd, HWND hwMtlEdit, IMtlParams* imp,
                                              ReferenceTarget* obj);

// Replaces the registered maker (null removes it).
void SetAutoParamDlgMaker(AutoParamDlgMaker maker);
