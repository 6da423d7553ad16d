// MultiMap::CreateParamDlg: the map's rollout in the material editor, built by the host's
// automatic parameter interface from the block description, with the plug-in's procedure for
// the controls that are not bound to a parameter.
#include <new>

#include "map/MultiMap.h"
#include "map/MultiMapClassDesc.h"
#include "map/MultiMapParams.h"
#include "ui/MultiMapDlgProc.h"

ParamDlg* MultiMap::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    IAutoMParamDlg* masterDlg = GetMultiMapDesc()->CreateParamDlgs(hwMtlEdit, imp, this);
    // A new procedure per rollout; the host releases it with DeleteThis.
    MultiMapDlgProc* proc = new (std::nothrow) MultiMapDlgProc(this);
    params.SetUserDlgProc(0, proc);
    return masterDlg;
}
