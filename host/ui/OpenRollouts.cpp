#include "host/ui/OpenRollouts.h"

#include <algorithm>
#include <vector>

#include "host/ui/RolloutParamMap.h"
#include "standin/ParamMapLink.h"

namespace {

std::vector<RolloutParamMap*>& Open() {
    static std::vector<RolloutParamMap*> maps;
    return maps;
}

bool HeldByOpenRollout(ParamMap2UserDlgProc* proc) {
    const auto& maps = Open();
    return std::any_of(maps.begin(), maps.end(),
                       [proc](RolloutParamMap* map) { return map->GetUserDlgProc() == proc; });
}

class RolloutLink : public ParamMapLink {
public:
    // The newest rollout of the descriptor without a procedure takes it: a map's
    // CreateParamDlg builds the rollout first and attaches its procedure after.
    void UserDlgProcSet(ParamBlockDesc2* desc, ParamMap2UserDlgProc* proc) override {
        if (proc == nullptr || HeldByOpenRollout(proc)) {
            return;
        }
        auto& maps = Open();
        for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
            if ((*it)->GetDesc() == desc && (*it)->GetUserDlgProc() == nullptr) {
                (*it)->SetUserDlgProc(proc);
                return;
            }
        }
    }

    // Requests stay recorded while no rollout of the descriptor is open.
    void UIInvalidated(ParamBlockDesc2* desc) override {
        std::vector<RolloutParamMap*> shown;
        for (RolloutParamMap* map : Open()) {
            if (map->GetDesc() == desc) {
                shown.push_back(map);
            }
        }
        if (shown.empty()) {
            return;
        }
        // Copied and cleared first: a redraw may lead to further requests.
        const std::vector<UIInvalidation> requests = desc->GetUIInvalidations();
        desc->ClearUIInvalidations();
        for (RolloutParamMap* map : shown) {
            for (const UIInvalidation& request : requests) {
                if (request.id == -1) {
                    map->Invalidate();
                } else {
                    map->Invalidate(request.id, request.tabIndex);
                }
            }
        }
    }
};

}  // namespace

namespace OpenRollouts {

void Install() {
    static RolloutLink link;
    SetParamMapLink(&link);
}

void Add(RolloutParamMap* map) {
    Open().push_back(map);
    // The new rollout shows every value: requests made before it opened are met.
    map->GetDesc()->ClearUIInvalidations();
}

void Remove(RolloutParamMap* map) {
    auto& maps = Open();
    maps.erase(std::remove(maps.begin(), maps.end(), map), maps.end());
}

ParamMap2UserDlgProc* UnclaimedProcedure(ParamBlockDesc2* desc) {
    ParamMap2UserDlgProc* proc = desc->GetUserDlgProc(0);
    return proc != nullptr && !HeldByOpenRollout(proc) ? proc : nullptr;
}

}  // namespace OpenRollouts
