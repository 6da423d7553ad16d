// The lengths of the chains of references above and below each target, and the refusal of a
// reference that would make a chain longer than the scene loader takes
// (standin/ReferenceChains.h). Every walk here keeps its own stack: the chains it goes along
// are as long as the rule allows.
#include "standin/ReferenceChains.h"

#include <algorithm>
#include <vector>

#include "iparamb2.h"

namespace {

// What an object adds to a chain through it: a parameter block is part of its owner.
std::size_t OwnLength(ReferenceTarget* target) {
    return target->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID ? 0 : 1;
}

}  // namespace

void ReferenceChains::Changed(ReferenceMaker* maker, ReferenceTarget* target) {
    if (auto* above = dynamic_cast<ReferenceTarget*>(maker)) {
        BelowChanged(above);
    }
    if (target) {
        AboveChanged(target);
    }
}

// A stale length makes every length above it stale too (every length below it, for the
// lengths above), so marking stops at the first object marked already.
void ReferenceChains::BelowChanged(ReferenceTarget* target) {
    std::vector<ReferenceTarget*> pending{target};
    while (!pending.empty()) {
        ReferenceTarget* t = pending.back();
        pending.pop_back();
        if (t->chainBelowStale) {
            continue;
        }
        t->chainBelowStale = true;
        for (std::size_t i = 0; i < t->dependents.Cells(); ++i) {
            if (auto* above = dynamic_cast<ReferenceTarget*>(t->dependents.ItemAt(i))) {
                pending.push_back(above);
            }
        }
    }
}

void ReferenceChains::AboveChanged(ReferenceTarget* target) {
    std::vector<ReferenceTarget*> pending{target};
    while (!pending.empty()) {
        ReferenceTarget* t = pending.back();
        pending.pop_back();
        if (t->chainAboveStale) {
            continue;
        }
        t->chainAboveStale = true;
        for (int i = 0; i < t->NumRefs(); ++i) {
            if (ReferenceTarget* below = t->GetReference(i)) {
                pending.push_back(below);
            }
        }
    }
}

std::size_t ReferenceChains::Below(ReferenceTarget* target) {
    struct Step {
        ReferenceTarget* target;
        int next;  // the next reference to follow
        std::size_t longest;
    };
    std::vector<Step> path;
    if (target->chainBelowStale) {
        path.push_back({target, 0, 0});
    }
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next < step.target->NumRefs()) {
            ReferenceTarget* below = step.target->GetReference(step.next++);
            if (below && below->chainBelowStale) {
                path.push_back({below, 0, 0});  // `step` is not used past this
            } else if (below) {
                step.longest = std::max(step.longest, OwnLength(below) + below->chainBelow);
            }
            continue;
        }
        const Step done = step;
        path.pop_back();
        done.target->chainBelow = done.longest;
        done.target->chainBelowStale = false;
        if (!path.empty()) {
            path.back().longest =
                std::max(path.back().longest, OwnLength(done.target) + done.longest);
        }
    }
    return target->chainBelow;
}

std::size_t ReferenceChains::Above(ReferenceTarget* target) {
    struct Step {
        ReferenceTarget* target;
        std::size_t next;  // the next dependent to follow
        std::size_t longest;
    };
    std::vector<Step> path;
    if (target->chainAboveStale) {
        path.push_back({target, 0, 0});
    }
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next < step.target->dependents.Cells()) {
            auto* above =
                dynamic_cast<ReferenceTarget*>(step.target->dependents.ItemAt(step.next++));
            if (above && above->chainAboveStale) {
                path.push_back({above, 0, 0});  // `step` is not used past this
            } else if (above) {
                step.longest = std::max(step.longest, OwnLength(above) + above->chainAbove);
            }
            continue;
        }
        const Step done = step;
        path.pop_back();
        done.target->chainAbove = done.longest;
        done.target->chainAboveStale = false;
        if (!path.empty()) {
            path.back().longest =
                std::max(path.back().longest, OwnLength(done.target) + done.longest);
        }
    }
    return target->chainAbove;
}

RefResult ReferenceChains::Test(ReferenceTarget* target, ReferenceMaker* maker) {
    if (!target || !maker) {
        return REF_SUCCEED;
    }
    std::size_t length = LongestFrom(target);
    // A maker nothing can refer to starts the chain at the target.
    if (auto* above = dynamic_cast<ReferenceTarget*>(maker)) {
        length += Above(above) + OwnLength(above);
    }
    return length <= kMaxReferenceChain ? REF_SUCCEED : REF_FAIL;
}

std::size_t ReferenceChains::LongestFrom(ReferenceTarget* target) {
    return target ? OwnLength(target) + Below(target) : 0;
}
