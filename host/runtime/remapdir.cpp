// Cloning: the remap directory of one clone operation.
#include <algorithm>
#include <deque>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Materials/MtlBase.h"
#include "ref.h"

namespace {

class StandardRemapDir : public RemapDir {
public:
    RefTargetHandle FindMapping(RefTargetHandle from) override {
        const auto it = clones.find(from);
        return it == clones.end() ? nullptr : it->second;
    }
    void AddEntry(RefTargetHandle hfrom, RefTargetHandle hto) override { clones[hfrom] = hto; }
    void PatchPointer(RefTargetHandle* patchThis, RefTargetHandle oldTarg) override {
        if (RefTargetHandle clone = FindMapping(oldTarg)) {
            *patchThis = clone;
        } else {
            patches.emplace_back(patchThis, oldTarg);
        }
    }
    void Backpatch() override {
        for (const auto& patch : patches) {
            if (RefTargetHandle clone = FindMapping(patch.second)) {
                *patch.first = clone;
            }
        }
        patches.clear();
    }
    void Clear() override {
        clones.clear();
        patches.clear();
    }
    void DeleteThis() override {
        Backpatch();
        delete this;
    }

private:
    std::map<RefTargetHandle, RefTargetHandle> clones;
    std::vector<std::pair<RefTargetHandle*, RefTargetHandle>> patches;
};

}  // namespace

namespace {

// oldTarg's clone through its own Clone, recorded in remap.
RefTargetHandle CloneAndRecord(RemapDir& remap, RefTargetHandle oldTarg) {
    RefTargetHandle clone = oldTarg->Clone(remap);
    if (clone) {
        remap.AddEntry(oldTarg, clone);
    }
    return clone;
}

// What root refers to through strong references, directly or not, each once and after
// everything it refers to; root left out, and so is what remap maps already, with what lies
// below it. Without recursion, for a chain of any length.
std::vector<ReferenceTarget*> BelowDeepestFirst(ReferenceTarget* root, RemapDir& remap) {
    struct Step {
        ReferenceTarget* target;
        int next;  // the next reference to follow
    };
    std::vector<Step> path{{root, 0}};
    std::unordered_set<ReferenceTarget*> met{root};
    std::vector<ReferenceTarget*> order;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next < step.target->NumRefs()) {
            ReferenceTarget* below = step.target->GetReference(step.next++);
            if (below && step.target->IsRealDependency(below) && !remap.FindMapping(below) &&
                met.insert(below).second) {
                path.push_back({below, 0});  // `step` is not used past this
            }
            continue;
        }
        ReferenceTarget* done = step.target;
        path.pop_back();
        if (!path.empty()) {
            order.push_back(done);
        }
    }
    return order;
}

}  // namespace

RefTargetHandle RemapDir::CloneRef(RefTargetHandle oldTarg) {
    if (!oldTarg) {
        return nullptr;
    }
    if (RefTargetHandle existing = FindMapping(oldTarg)) {
        return existing;
    }
    if (cloning) {
        return CloneAndRecord(*this, oldTarg);
    }
    cloning = true;
    struct Cloning {
        bool& flag;
        ~Cloning() { flag = false; }
    } scope{cloning};
    // Each clone made ahead is held, so that none goes while the operation may still hand it
    // out, whatever a Clone does with the clones below.
    struct Ahead {
        RefTargetHandle original;
        HeldRef clone;
    };
    std::deque<Ahead> ahead;
    for (ReferenceTarget* below : BelowDeepestFirst(oldTarg, *this)) {
        if (FindMapping(below)) {
            continue;  // a Clone above reached it another way
        }
        if (RefTargetHandle clone = CloneAndRecord(*this, below)) {
            ahead.push_back({below, HeldRef(clone)});
        }
    }
    RefTargetHandle clone = CloneAndRecord(*this, oldTarg);
    // A clone made ahead that only unused clones refer to would not have been made by the
    // Clone calls alone (a Clone that shares or drops what it refers to): it goes, and a later
    // CloneRef of its original in this operation clones it anew. Those above come first.
    std::unordered_set<ReferenceMaker*> unused;
    for (auto made = ahead.rbegin(); made != ahead.rend(); ++made) {
        ReferenceTarget* target = made->clone.Target();
        if (!target || target == clone) {
            continue;
        }
        const std::vector<ReferenceMaker*> users = target->GetDependents();
        if (std::all_of(users.begin(), users.end(),
                        [&](ReferenceMaker* user) { return unused.count(user) != 0; })) {
            unused.insert(target);
            AddEntry(made->original, nullptr);
            target->MaybeAutoDelete();  // once nothing above refers to it and it is let go
        }
    }
    return clone;
}

RemapDir& NewRemapDir(BOOL) {
    return *new StandardRemapDir();
}

MtlBase& MtlBase::operator=(const MtlBase& m) {
    if (this != &m) {
        name = m.name;
        gbufID = m.gbufID;
    }
    return *this;
}

void MtlBase::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) {
    ReferenceTarget::BaseClone(from, to, remap);
}
