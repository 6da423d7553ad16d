#include "host/app/qt/editor/PreviewClone.h"

#include "hold.h"
#include "host/app/session/SceneMaps.h"

namespace {

// Undo recording off for the lifetime of the scope: a spinner held down keeps a hold open while
// previews come and go, and nothing of theirs may land in it.
class NoUndoRecords {
public:
    NoUndoRecords() { theHold.Suspend(); }
    ~NoUndoRecords() { theHold.Resume(); }
    NoUndoRecords(const NoUndoRecords&) = delete;
    NoUndoRecords& operator=(const NoUndoRecords&) = delete;
};

}  // namespace

PreviewClone::PreviewClone(Texmap& map, TimeValue t,
                           const std::function<void(Texmap& clone)>& adjust) {
    const NoUndoRecords quiet;
    RemapDir& remap = NewRemapDir();
    clone_ = static_cast<Texmap*>(remap.CloneRef(&map));
    remap.Backpatch();
    remap.DeleteThis();
    if (adjust) {
        adjust(*clone_);
    }
    scope_ = std::make_unique<RenderScope>(*clone_, ReachableMaps({clone_}), t);
    scope_->Update(t);
}

PreviewClone::~PreviewClone() {
    const NoUndoRecords quiet;
    scope_.reset();
    clone_->DeleteThis();
}
