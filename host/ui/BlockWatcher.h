// A weak reference from a rollout to its parameter block: every change of the block, made by
// the rollout, a script or undo, reaches `onChange` with the parameter that changed.
#pragma once

#include <functional>

#include "iparamb2.h"
#include "ref.h"

class BlockWatcher : public ReferenceMaker {
public:
    // `onChange` gets the changed parameter's ID, or -1 when the block does not say;
    // `onDeleted` runs when the block is deleted while watched.
    BlockWatcher(std::function<void(ParamID)> onChange, std::function<void()> onDeleted)
        : onChange_(std::move(onChange)), onDeleted_(std::move(onDeleted)) {}

    void Watch(IParamBlock2* block) { ReplaceReference(0, block, FALSE); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? block_ : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) {
            block_ = static_cast<IParamBlock2*>(target);
        }
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                               BOOL) override {
        if (target == block_ && message == REFMSG_CHANGE) {
            onChange_(block_->LastNotifyParamID());
        } else if (message == REFMSG_TARGET_DELETED && target == block_) {
            block_ = nullptr;
            onDeleted_();
        }
        return REF_SUCCEED;
    }

private:
    std::function<void(ParamID)> onChange_;
    std::function<void()> onDeleted_;
    IParamBlock2* block_ = nullptr;
};
