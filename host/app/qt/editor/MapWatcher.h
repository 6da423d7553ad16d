// A weak reference from the editor to the map it edits: every change of the map or of anything
// it refers to (its block, its sub-maps), made by the rollout, a script or undo, reaches
// `onChange`. A watcher going away only unregisters itself; the map stays.
#pragma once

#include <functional>

#include "ref.h"

class MapWatcher : public ReferenceMaker {
public:
    explicit MapWatcher(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Watches target (null: nothing) instead of what it watched before.
    void Watch(ReferenceTarget* target);

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? watched_ : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;
    // A watcher never keeps the map alive.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                               BOOL) override;

private:
    std::function<void()> onChange_;
    ReferenceTarget* watched_ = nullptr;
};
