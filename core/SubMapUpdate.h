// Updating a map whose sub-maps have sub-maps of their own, down a chain of any length the
// host allows, without recursion: before a map rebuilds, the stale maps below it are updated
// from the deepest up, so that the rebuild's own update of each sub-map finds it current and
// goes no deeper. The stack then holds a rebuild or two, never one per map of the chain,
// whichever thread updates (the interface thread, an editor's worker, a render worker).
#pragma once

#include "baseinterface.h"
#include "imtl.h"

// Served by the maps of the family through GetInterface, so that a map of one plug-in file can
// tell whether a map of another needs a rebuild without updating it.
#define FRAME_VALIDITY_INTERFACE_ID Interface_ID(0x4B1E2A57, 0x6F3C0D91)

class FrameValidity : public BaseInterface {
public:
    Interface_ID GetID() override { return FRAME_VALIDITY_INTERFACE_ID; }
    // True when the map's state holds at t: its update would change nothing.
    virtual bool CurrentAt(TimeValue t) = 0;
};

// The FrameValidity of a map that keeps its state's validity in one interval.
class IntervalFrameValidity : public FrameValidity {
public:
    explicit IntervalFrameValidity(const Interval& kept) : validity(kept) {}
    bool CurrentAt(TimeValue t) override { return validity.InInterval(t) != 0; }

private:
    const Interval& validity;
};

// Updates at t every map below `map` that has sub-maps and may be stale (a map of the family
// that is current at t, and what lies below it, are passed over), each once, deepest first;
// `map` itself is left to its caller. Maps without sub-maps are left to the rebuilds, which
// push their settings into them before updating them.
void UpdateStaleSubMapsDeepestFirst(Texmap* map, TimeValue t);
