#include "host/app/qt/editor/MapWatcher.h"

#include "hold.h"

void MapWatcher::Watch(ReferenceTarget* target) {
    // The watch is the editor's business, never a step of the user's undo history.
    theHold.Suspend();
    ReplaceReference(0, target, FALSE);
    theHold.Resume();
}

void MapWatcher::SetReference(int i, RefTargetHandle target) {
    if (i == 0) {
        watched_ = static_cast<ReferenceTarget*>(target);
    }
}

RefResult MapWatcher::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&,
                                       RefMessage message, BOOL) {
    if (target != watched_) {
        return REF_SUCCEED;
    }
    if (message == REFMSG_CHANGE) {
        onChange_();
    } else if (message == REFMSG_TARGET_DELETED) {
        watched_ = nullptr;
    }
    return REF_SUCCEED;
}
