#include "host/app/render/RenderScope.h"

#include "host/classes/StandardUVGen.h"

namespace {

// The channel a bitmap's coordinate generator reads unless told otherwise.
constexpr int kBitmapChannel = StandardUVGen::kDefaultMapChannel;

void StartSample(SimpleShadeContext& sc, const SampleKeys& keys) {
    sc.NewSample();
    sc.SetTime(keys.time);
    sc.mtlNum = keys.mtlNum;
    sc.SetNode(keys.node);
    for (int channel : {0, kBitmapChannel}) {
        sc.SetUVW(channel, keys.uvw);
        sc.SetDUVW(channel, keys.duvw);
    }
    sc.SetUVW(99, keys.uvw99);
    for (const auto& [channel, uvw] : keys.channels) {
        sc.SetUVW(channel, uvw);
    }
}

}  // namespace

RenderScope::RenderScope(Texmap& renderedMap, std::vector<Texmap*> sceneMaps, TimeValue t,
                         Mode mode)
    : map(renderedMap), time(t) {
    if (mode == Mode::Render) {
        begun = std::move(sceneMaps);
    }
    for (Texmap* m : begun) {
        m->RenderBegin(time, 0);
    }
}

RenderScope::~RenderScope() {
    for (Texmap* m : begun) {
        m->RenderEnd(time);
    }
}

void RenderScope::Update(TimeValue t) {
    Interval valid = FOREVER;
    map.Update(t, valid);
}

AColor RenderScope::Color(SimpleShadeContext& sc, const SampleKeys& keys) const {
    StartSample(sc, keys);
    return map.EvalColor(sc);
}

SampleResult RenderScope::Evaluate(SimpleShadeContext& sc, const SampleKeys& keys) const {
    SampleResult result;
    result.color = Color(sc, keys);
    result.mono = map.EvalMono(sc);
    result.perturb = map.EvalNormalPerturb(sc);
    return result;
}
