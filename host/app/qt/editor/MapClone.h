// A private copy of a map tree, made and deleted on the interface thread with undo recording off:
// what is done to the copy (an update pushing the map's settings into its sub-maps, a parameter
// tried out) never reaches the map, its undo history or whether its scene counts as changed.
#pragma once

#include "imtl.h"

// Undo recording off for the lifetime of the scope: a spinner held down keeps a hold open while
// copies come and go, and nothing of theirs may land in it.
class NoUndoRecords {
public:
    NoUndoRecords();
    ~NoUndoRecords();
    NoUndoRecords(const NoUndoRecords&) = delete;
    NoUndoRecords& operator=(const NoUndoRecords&) = delete;
};

class MapClone {
public:
    explicit MapClone(Texmap& map);
    ~MapClone();
    MapClone(const MapClone&) = delete;
    MapClone& operator=(const MapClone&) = delete;

    Texmap& Map() const { return *clone_; }

private:
    Texmap* clone_ = nullptr;
};
