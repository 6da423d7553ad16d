// UVJitter::CreateParamDlg: the map's rollout in the material editor, built by the host's
// automatic parameter interface from the block description. Every control is bound to a
// parameter, so the map adds no procedure of its own.
#include "uvjitter/UVJitter.h"
#include "uvjitter/UVJitterClassDesc.h"

ParamDlg* UVJitter::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    return GetUVJitterDesc()->CreateParamDlgs(hwMtlEdit, imp, this);
}
