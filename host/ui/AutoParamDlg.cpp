#include "host/ui/AutoParamDlg.h"

#include <algorithm>

#include "host/ui/OpenRollouts.h"
#include "host/ui/RolloutParamMap.h"
#include "maxapi.h"
#include "standin/ParamDlgMaker.h"

namespace {

IAutoMParamDlg* MakeAutoParamDlg(ClassDesc2* cd, HWND hwMtlEdit, IMtlParams*,
                                 ReferenceTarget* obj) {
    auto* dialog = new AutoParamDlg(cd, hwMtlEdit, obj);
    if (dialog->GetMap() == nullptr) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

}  // namespace

void AutoParamDlg::Install() {
    SetAutoParamDlgMaker(MakeAutoParamDlg);
    OpenRollouts::Install();
}

AutoParamDlg::AutoParamDlg(ClassDesc2* cd, HWND hwMtlEdit, ReferenceTarget* thing)
    : classDesc_(cd), thing_(thing), time_(GetCOREInterface()->GetTime()) {
    for (int i = 0; i < cd->NumParamBlockDescs(); ++i) {
        ParamBlockDesc2* desc = cd->GetParamBlockDesc(i);
        if ((desc->flags & P_AUTO_UI) == 0 || desc->dlg_template == 0) {
            continue;
        }
        IParamBlock2* block = thing != nullptr ? thing->GetParamBlockByID(desc->ID) : nullptr;
        // The procedure the plug-in attached to the descriptor serves this rollout, unless an
        // open rollout has it; one attached later reaches the rollout through OpenRollouts.
        auto* map = new RolloutParamMap(desc, block, cd->HInstance(), hwMtlEdit, time_,
                                        OpenRollouts::UnclaimedProcedure(desc));
        if (!map->Valid()) {
            delete map;
            continue;
        }
        maps_.push_back(map);
    }
}

AutoParamDlg::~AutoParamDlg() {
    for (RolloutParamMap* map : maps_) {
        // The rollout owns its procedure; the descriptor forgets it unless a newer rollout
        // has installed its own since.
        if (ParamMap2UserDlgProc* proc = map->GetUserDlgProc()) {
            if (map->GetDesc()->GetUserDlgProc(0) == proc) {
                map->GetDesc()->SetUserDlgProc(nullptr);
            }
            proc->DeleteThis();
        }
        delete map;
    }
    for (ParamDlg* dlg : subDialogs_) {
        dlg->DeleteThis();
    }
}

void AutoParamDlg::SetThing(ReferenceTarget* m) {
    thing_ = m;
    for (RolloutParamMap* map : maps_) {
        if (ParamMap2UserDlgProc* proc = map->GetUserDlgProc()) {
            proc->SetThing(m);
        }
        map->SetParamBlock(m != nullptr ? m->GetParamBlockByID(map->GetDesc()->ID) : nullptr);
    }
}

void AutoParamDlg::SetTime(TimeValue t) {
    time_ = t;
    for (RolloutParamMap* map : maps_) {
        map->SetTime(t);
    }
}

void AutoParamDlg::InvalidateUI() {
    for (RolloutParamMap* map : maps_) {
        map->Invalidate();
    }
}

ParamDlg* AutoParamDlg::GetDlg(int i) {
    return i >= 0 && i < NumDlgs() ? subDialogs_[static_cast<std::size_t>(i)] : nullptr;
}

void AutoParamDlg::SetDlg(int i, ParamDlg* dlg) {
    if (i >= 0 && i < NumDlgs()) {
        subDialogs_[static_cast<std::size_t>(i)] = dlg;
    }
}

void AutoParamDlg::DeleteDlg(ParamDlg* dlg) {
    subDialogs_.erase(std::remove(subDialogs_.begin(), subDialogs_.end(), dlg), subDialogs_.end());
}

IParamMap2* AutoParamDlg::GetMap() {
    return maps_.empty() ? nullptr : maps_.front();
}
