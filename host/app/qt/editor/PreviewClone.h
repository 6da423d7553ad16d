// A map tree cloned for one preview render: made, begun and updated on the interface thread,
// evaluated by the render thread alone, ended and deleted on the interface thread again. The
// clone shares nothing an edit changes, and none of its own changes (an update pushing settings
// into its sub-maps) reach the user's undo history.
#pragma once

#include <functional>
#include <memory>

#include "host/app/qt/editor/MapClone.h"
#include "host/app/render/RenderScope.h"
#include "imtl.h"

class PreviewClone {
public:
    // Clones map's tree, lets `adjust` (when given) change the clone, say to try another value
    // of a parameter without touching the map, then begins a render of the clone at t and
    // updates it there.
    PreviewClone(Texmap& map, TimeValue t, const std::function<void(Texmap& clone)>& adjust = {});
    // Ends the render and deletes the clone; interface thread only.
    ~PreviewClone();
    PreviewClone(const PreviewClone&) = delete;
    PreviewClone& operator=(const PreviewClone&) = delete;

    const RenderScope& Scope() const { return *scope_; }

private:
    MapClone clone_;
    std::unique_ptr<RenderScope> scope_;
};
