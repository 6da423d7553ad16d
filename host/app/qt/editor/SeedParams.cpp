#include "host/app/qt/editor/SeedParams.h"

#include <limits>

#include "animtbl.h"
#include "hold.h"
#include "host/app/session/MapParams.h"

namespace {

ParamID SeedParam(IParamBlock2& block) {
    return ParamByName(block, _M("seed"));
}

// Animate mode off for the lifetime of the scope, for an edit that must not key.
class NoKeys {
public:
    NoKeys() { SuspendAnimate(); }
    ~NoKeys() { ResumeAnimate(); }
    NoKeys(const NoKeys&) = delete;
    NoKeys& operator=(const NoKeys&) = delete;
};

}  // namespace

SeedRange SeedLimits(Texmap& map) {
    IParamBlock2& block = MainBlock(map);
    const ParamDef& def = block.GetDesc()->GetParamDef(SeedParam(block));
    if (!def.has_range) {
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
    return {def.range_low.i, def.range_high.i};
}

void SetSeedAsOneStep(Texmap& map, TimeValue t, std::int32_t seed) {
    IParamBlock2& block = MainBlock(map);
    const ParamID id = SeedParam(block);
    if (block.GetInt(id, t) == seed) {
        return;
    }
    theHold.Begin();
    block.SetValueEntered(id, t, static_cast<int>(seed));
    theHold.Accept(_M("Find Seed"));
}

void SetCloneSeed(Texmap& clone, TimeValue t, std::int32_t seed) {
    IParamBlock2& block = MainBlock(clone);
    const NoKeys noKeys;
    theHold.Suspend();
    block.SetValue(SeedParam(block), t, static_cast<int>(seed));
    theHold.Resume();
}
