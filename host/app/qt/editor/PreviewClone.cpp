#include "host/app/qt/editor/PreviewClone.h"

#include "host/app/session/SceneMaps.h"

PreviewClone::PreviewClone(Texmap& map, TimeValue t,
                           const std::function<void(Texmap& clone)>& adjust)
    : clone_(map) {
    const NoUndoRecords quiet;
    if (adjust) {
        adjust(clone_.Map());
    }
    scope_ = std::make_unique<RenderScope>(clone_.Map(), ReachableMaps({&clone_.Map()}), t);
    scope_->Update(t);
}

PreviewClone::~PreviewClone() {
    const NoUndoRecords quiet;
    scope_.reset();  // ends the render before the clone goes
}
