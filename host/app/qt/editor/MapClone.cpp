#include "host/app/qt/editor/MapClone.h"

#include "hold.h"

NoUndoRecords::NoUndoRecords() {
    theHold.Suspend();
}

NoUndoRecords::~NoUndoRecords() {
    theHold.Resume();
}

MapClone::MapClone(Texmap& map) {
    const NoUndoRecords quiet;
    RemapDir& remap = NewRemapDir();
    clone_ = static_cast<Texmap*>(remap.CloneRef(&map));
    remap.Backpatch();
    remap.DeleteThis();
}

MapClone::~MapClone() {
    const NoUndoRecords quiet;
    clone_->DeleteThis();
}
