#include <algorithm>
#include <deque>

#include "hold.h"
#include "iparamb2.h"
#include "ref.h"
#include "standin/ReferenceChains.h"

namespace {

// Nesting depth of DisableRefMsgs, per thread: a suspension quiets the messages of the thread
// that asked for it. A worker updating its own copy of a map suspends messages around part of
// the update; were the count shared, another worker's seed change would go unannounced.
thread_local int refMsgsDisabled = 0;

// Undo record of one ReplaceReference: the maker's slot goes back to the previous target, and
// forward again on Redo, through ReplaceReference so that dependencies stay right. The HeldRefs
// keep both targets alive for as long as the record lives.
class RefReplaceRestore : public RestoreObj {
public:
    RefReplaceRestore(ReferenceMaker* m, int slot, RefTargetHandle before, RefTargetHandle after,
                      BOOL del)
        : maker(m), which(slot), oldTarget(before), newTarget(after), delOld(del) {}
    void Restore(int) override { Put(oldTarget); }
    void Redo() override { Put(newTarget); }
    MSTR Description() override { return MSTR(_M("Replace reference")); }

private:
    void Put(const HeldRef& target) {
        if (ReferenceMaker* m = maker.Get()) {
            m->ReplaceReference(which, target.Target(), delOld);
        }
    }

    HeldRef maker;
    int which;
    HeldRef oldTarget;
    HeldRef newTarget;
    BOOL delOld;
};

// Undo record of DeleteMe's last step, after the records of the dropped slots: Redo deletes
// the target again once those slots are dropped again (it waits for the records, as always);
// Undo has nothing to do, the slot records put the target back.
class DeleteMeRestore : public RestoreObj {
public:
    explicit DeleteMeRestore(ReferenceTarget* t) : target(t) {}
    void Restore(int) override {}
    void Redo() override {
        if (ReferenceTarget* t = target.Target()) {
            t->MaybeAutoDelete();
        }
    }
    MSTR Description() override { return MSTR(_M("Delete")); }

private:
    HeldRef target;
};

}  // namespace

void DisableRefMsgs() {
    ++refMsgsDisabled;
}

void EnableRefMsgs() {
    if (refMsgsDisabled > 0) {
        --refMsgsDisabled;
    }
}

BOOL RefMsgsDisabled() {
    return refMsgsDisabled > 0;
}

ReferenceMaker::~ReferenceMaker() {
    for (ReferenceTarget* target : heldTargets.Items()) {
        target->dependents.Remove(this, true);
        ReferenceChains::AboveChanged(target);
    }
    for (HeldRef* holder : holders) {
        holder->object = nullptr;
    }
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle newtarg, BOOL delOld) {
    if (which < 0 || which >= NumRefs()) {
        return REF_FAIL;
    }
    RefTargetHandle old = GetReference(which);
    if (old == newtarg) {
        return REF_SUCCEED;
    }
    if (newtarg && (newtarg->TestForLoop(FOREVER, this) != REF_SUCCEED ||
                    ReferenceChains::Test(newtarg, this) != REF_SUCCEED)) {
        return REF_FAIL;
    }
    SetReference(which, newtarg);
    if (GetReference(which) != newtarg) {
        // The maker refused a target of the wrong kind and kept its slot: nothing to register,
        // record or drop. The target stays its caller's.
        return REF_FAIL;
    }
    // Recorded before the old target is dropped, so that the record holds it meanwhile.
    if (theHold.Holding()) {
        theHold.Put(new RefReplaceRestore(this, which, old, newtarg, delOld));
    }
    if (newtarg) {
        newtarg->AddDependent(this);
        ReferenceChains::Changed(this, newtarg);
        newtarg->RefAdded(this);
    }
    if (old) {
        ReleaseTarget(old, delOld);
    }
    return REF_SUCCEED;
}

// The one place where dropping a reference is announced; ref.h lists the steps.
void ReferenceMaker::ReleaseTarget(ReferenceTarget* target, BOOL delOld) {
    // A receiver must not delete the target under our feet: deletion waits for the guard.
    HeldRef guard(target);
    target->RemoveDependent(this);
    ReferenceChains::Changed(this, target);
    target->RefDeleted(this);
    if (!RefMsgsDisabled()) {
        target->NotifyDependents(FOREVER, PART_ALL, REFMSG_REF_DELETED, NOTIFY_ALL, FALSE);
        std::vector<IParamBlock2*> blocks;
        for (int i = 0; i < target->NumParamBlocks(); ++i) {
            IParamBlock2* block = target->GetParamBlock(i);
            if (block && block->GetOwner() == target &&
                std::find(blocks.begin(), blocks.end(), block) == blocks.end()) {
                blocks.push_back(block);
            }
        }
        for (IParamBlock2* block : blocks) {
            PartID part = PART_ALL;
            block->NotifyRefChanged(FOREVER, target, part, REFMSG_REF_DELETED, FALSE);
        }
    }
    if (delOld) {
        target->MaybeAutoDelete();
    }
}

RefResult ReferenceMaker::DeleteReference(int i) {
    return ReplaceReference(i, nullptr, TRUE);
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    for (int i = 0; i < NumRefs(); ++i) {
        if (GetReference(i)) {
            DeleteReference(i);
        }
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() {
    DeleteAllRefsToMe();
    return DeleteAllRefsFromMe();
}

RefResult ReferenceTarget::DeleteMe() {
    // Held until the end, so that nothing deletes the target while its references go.
    HeldRef self(this);
    struct Slot {
        ReferenceMaker* maker;
        int index;
    };
    std::vector<Slot> slots;
    const std::vector<ReferenceMaker*> makers = GetDependents();
    for (ReferenceMaker* maker : makers) {
        for (int i = 0; i < maker->NumRefs(); ++i) {
            if (maker->GetReference(i) == this) {
                slots.push_back({maker, i});
            }
        }
    }
    if (!RefMsgsDisabled()) {
        for (ReferenceMaker* maker : makers) {
            if (maker != this) {
                PartID part = PART_ALL;
                maker->NotifyRefChanged(FOREVER, this, part, REFMSG_TARGET_DELETED, FALSE);
            }
        }
    }
    for (const Slot& slot : slots) {
        if (slot.maker->GetReference(slot.index) == this) {
            slot.maker->ReplaceReference(slot.index, nullptr, FALSE);
        } else if (dependents.Contains(slot.maker)) {
            // The maker forgot the target itself on the message: record what it held, then
            // drop the dependency as ReplaceReference would have.
            if (theHold.Holding()) {
                theHold.Put(new RefReplaceRestore(slot.maker, slot.index, this, nullptr, FALSE));
            }
            slot.maker->ReleaseTarget(this, FALSE);
        }
    }
    if (theHold.Holding()) {
        theHold.Put(new DeleteMeRestore(this));
    }
    MaybeAutoDelete();
    return REF_SUCCEED;
}

RefResult ReferenceTarget::DeleteAllRefsToMe() {
    for (ReferenceMaker* maker : GetDependents()) {
        for (int i = 0; i < maker->NumRefs(); ++i) {
            if (maker->GetReference(i) == this) {
                maker->ReplaceReference(i, nullptr, FALSE);
            }
        }
    }
    return REF_SUCCEED;
}

ReferenceTarget::~ReferenceTarget() {
    // Until none is left: a maker may refer to the target again on the message.
    while (!dependents.Empty()) {
        for (ReferenceMaker* maker : dependents.Items()) {
            if (!dependents.Contains(maker)) {
                continue;
            }
            if (maker != this) {
                PartID part = PART_ALL;
                if (!RefMsgsDisabled()) {
                    maker->NotifyRefChanged(FOREVER, this, part, REFMSG_TARGET_DELETED, FALSE);
                }
                for (int i = 0; i < maker->NumRefs(); ++i) {
                    if (maker->GetReference(i) == this) {
                        maker->SetReference(i, nullptr);
                    }
                }
            }
            dependents.Remove(maker, true);
            maker->heldTargets.Remove(this, true);
            if (auto* above = dynamic_cast<ReferenceTarget*>(maker); above && above != this) {
                ReferenceChains::BelowChanged(above);
            }
        }
    }
}

// Propagation goes up a chain of any length the rule on chains allows: each target passing the
// message on is a level of an explicit stack, in the order a recursion would take (each
// dependent's own dependents before the next dependent), so the thread's stack holds one level.
RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, PartID partID,
                                            RefMessage message, SClass_ID sclass, BOOL propagate,
                                            RefTargetHandle hTarg) {
    if (RefMsgsDisabled() || notifying) {
        return REF_SUCCEED;
    }
    struct Level {
        ReferenceTarget* target;
        std::vector<ReferenceMaker*> makers;  // its dependents when it began
        std::size_t next;
        PartID part;
        RefTargetHandle named;  // the target the message names
    };
    std::vector<Level> levels;
    // Clears the notifying flag of every level still open however the loop is left.
    struct Unwind {
        std::vector<Level>& levels;
        ~Unwind() {
            for (Level& level : levels) {
                level.target->notifying = false;
            }
        }
    } unwind{levels};
    auto enter = [&](ReferenceTarget* target, PartID part, RefTargetHandle named) {
        target->notifying = true;
        levels.push_back({target, target->GetDependents(), 0, part, named ? named : target});
    };
    enter(this, partID, hTarg);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.makers.size()) {
            level.target->notifying = false;
            levels.pop_back();
            continue;
        }
        ReferenceMaker* maker = level.makers[level.next++];
        // An earlier receiver may have dropped this maker's reference.
        if (!level.target->dependents.Contains(maker)) {
            continue;
        }
        if (sclass != NOTIFY_ALL && maker->SuperClassID() != sclass) {
            continue;
        }
        PartID part = level.part;
        const RefTargetHandle named = level.named;
        const RefResult result =
            maker->NotifyRefChanged(changeInt, named, part, message, propagate);
        if (propagate && result != REF_STOP && result != REF_HALT) {
            auto* target = dynamic_cast<ReferenceTarget*>(maker);
            if (target && !RefMsgsDisabled() && !target->notifying) {
                enter(target, part, nullptr);
            }
        }
    }
    return REF_SUCCEED;
}

BOOL ReferenceTarget::HasDependents() {
    return dependents.Empty() ? FALSE : TRUE;
}

std::vector<ReferenceMaker*> ReferenceTarget::GetDependents() {
    return dependents.Items();
}

BOOL ReferenceTarget::MaybeAutoDelete() {
    if (!dependents.Empty()) {
        return FALSE;
    }
    if (!holders.empty()) {
        deletePending = true;
        return FALSE;
    }
    DeleteUnreferenced(this);
    return TRUE;
}

// Deleting a target drops its references, which may leave other targets without dependents,
// whose deletion drops theirs, and so on down a chain of any length. Each of those deletions
// waits in a queue for the one under way, and only the outermost deletion empties the queue:
// the stack stays as deep as one deletion, whoever starts it (the scene, the script collector,
// an undo record, a plug-in). A target waiting there is held, so that a target deleted
// another way meanwhile leaves nothing behind; it goes only if nothing refers to it or holds
// it by its turn.
void ReferenceTarget::DeleteUnreferenced(ReferenceTarget* target) {
    // Per thread, as the stack it protects.
    thread_local bool deleting = false;
    thread_local std::deque<HeldRef> waiting;
    if (deleting) {
        waiting.emplace_back(target);
        return;
    }
    // Reset however a deletion ends; what still waits then goes with the next one.
    struct Deleting {
        Deleting() { deleting = true; }
        ~Deleting() { deleting = false; }
        Deleting(const Deleting&) = delete;
        Deleting& operator=(const Deleting&) = delete;
    } scope;
    target->DeleteThis();
    while (!waiting.empty()) {
        ReferenceTarget* next = waiting.front().Target();
        waiting.front().Forget();
        waiting.pop_front();
        if (!next || !next->dependents.Empty()) {
            continue;  // deleted another way, or referred to again
        }
        if (!next->holders.empty()) {
            next->deletePending = true;  // the last holder deletes it
            continue;
        }
        next->DeleteThis();
    }
}

void ReferenceTarget::AddDependent(ReferenceMaker* maker) {
    deletePending = false;
    dependents.Add(maker);
    maker->heldTargets.Add(this);
}

void ReferenceTarget::RemoveDependent(ReferenceMaker* maker) {
    dependents.Remove(maker);
    maker->heldTargets.Remove(this);
}

// Holders are in no order: the last takes the place of the one that goes.
void ReferenceMaker::DropHolder(HeldRef* holder) {
    HeldRef* last = holders.back();
    holders[holder->place] = last;
    last->place = holder->place;
    holders.pop_back();
}

HeldRef& HeldRef::operator=(const HeldRef& other) {
    if (this != &other && object != other.object) {
        ReferenceMaker* next = other.object;
        Release();
        Attach(next);
    }
    return *this;
}

ReferenceTarget* HeldRef::Target() const {
    return dynamic_cast<ReferenceTarget*>(object);
}

void HeldRef::Attach(ReferenceMaker* obj) {
    object = obj;
    if (object) {
        place = object->holders.size();
        object->holders.push_back(this);
    }
}

void HeldRef::Release() {
    if (!object) {
        return;
    }
    ReferenceMaker* obj = object;
    object = nullptr;
    obj->DropHolder(this);
    if (!obj->holders.empty()) {
        return;
    }
    auto* target = dynamic_cast<ReferenceTarget*>(obj);
    if (target && target->deletePending && target->dependents.Empty()) {
        target->deletePending = false;
        ReferenceTarget::DeleteUnreferenced(target);
    }
}

void HeldRef::Forget() {
    if (object) {
        object->DropHolder(this);
        object = nullptr;
    }
}
