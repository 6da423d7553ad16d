// Seed search throughput, in picks per second, through maps the loaded plug-in made:
// BM_SeedSearch/threads:N: 10,000 seeds × planks 32x32 (1,024 tiles, 10^7 picks) of a map with
// three equal entries, keyed by tile. Compare /threads:1 and /threads:2 for scaling.
// BM_SeedSearchOneTile/threads:1: the same seeds on one tile: what setting the seed and updating
// the map cost per seed, against the whole search above.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/RatioReporter.h"
#include "host/app/seeds/SeedSearch.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/Scene.h"

namespace {

constexpr SeedRange kSeeds{0, 9999};

// The plug-in and a map of three solid colours keyed by tile; made once for the whole run.
struct SearchedMap {
    SearchedMap() : session(KALEIDRA_PLUGIN_2025) {
        map = session.NewMultiMap();
        scene.AddRoot(_M("Tiles"), map);
        IParamBlock2& block = MainBlock(*map);
        for (int i = 0; i < 3; ++i) {
            Texmap* sub = new SolidColorMap(AColor(0.3f * static_cast<float>(i), 0.5f, 0.5f, 1));
            block.Append(ParamByName(block, _M("submaps")), 1, &sub);
        }
        block.SetValue(ParamByName(block, _M("rnd_by")), 0, 2);
    }

    HostSession session;
    Scene scene;
    Texmap* map = nullptr;
};

SearchedMap& Searched() {
    static SearchedMap searched;
    return searched;
}

void SearchBench(benchmark::State& state, const KeyLayout& layout) {
    const auto elements = static_cast<std::int64_t>(layout.keys.size());
    SeedSearch search(Searched().session, *Searched().map, 0, layout,
                      static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const SeedSearchResult result = search.Run(kSeeds, 10);
        benchmark::DoNotOptimize(result.best.data());
    }
    state.SetItemsProcessed(state.iterations() * kSeeds.Count() * elements);
    state.SetLabel("picks");
}

void BM_SeedSearch(benchmark::State& state) {
    SearchBench(state, PlanksKeyLayout(32, 32));
}
BENCHMARK(BM_SeedSearch)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SeedSearchOneTile(benchmark::State& state) {
    SearchBench(state, PlanksKeyLayout(1, 1));
}
BENCHMARK(BM_SeedSearchOneTile)
    ->ArgName("threads")
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"seed search, 1 thread / 2 threads (scaling)", "BM_SeedSearch/threads:1/real_time",
          "BM_SeedSearch/threads:2/real_time"},
         {"seed change and update / whole seed on 1,024 tiles, 1 thread",
          "BM_SeedSearchOneTile/threads:1/real_time", "BM_SeedSearch/threads:1/real_time"}});
}
