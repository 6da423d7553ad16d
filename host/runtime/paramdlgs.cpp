// ClassDesc2::CreateParamDlgs through the window system that registered itself.
#include "iparamb2.h"
#include "standin/ParamDlgMaker.h"

namespace {

// Holds the single registered maker in a function-local static, so it is valid from its first use
// on.
AutoParamDlgMaker& RegisteredMaker() {
    static AutoParamDlgMaker maker = nullptr;
    return maker;
}

}  // namespace

// Replaces any earlier maker; passing nullptr unregisters it.
void SetAutoParamDlgMaker(AutoParamDlgMaker maker) {
    RegisteredMaker() = maker;
}

IAutoMParamDlg* ClassDesc2::CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp, ReferenceTarget* obj) {
    AutoParamDlgMaker maker = RegisteredMaker();
    // With no maker registered, no dialogs are made and the result is null.
    return maker != nullptr ? maker(this, hwMtlEdit, imp, obj) : nullptr;
}
