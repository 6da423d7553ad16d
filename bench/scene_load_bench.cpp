// Loading a chain of maps, per object, in one run:
// BM_LoadChain/N: a scene file whose root map has one sub-map, which has one, and so on, N maps
// deep (each a map of the loaded plug-in). Loading is linear when the time per object stays
// the same from 1,000 to 10,000 maps: the ratio printed at the end is near 1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/RatioReporter.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "tests/support/chain_scene.h"

namespace {

// The plug-in and a class directory holding the host's classes and its own.
struct LoadHost {
    LoadHost() : plugin(PluginLoader(2025).Load(KALEIDRA_PLUGIN_2025)) {
        RegisterHostClasses(directory);
        for (ClassDesc* cd : plugin->Classes()) {
            directory.Register(cd);
        }
    }
    std::unique_ptr<LoadedPlugin> plugin;
    ClassDirectory directory;
};

LoadHost& Host() {
    static LoadHost host;
    return host;
}

void BM_LoadChain(benchmark::State& state) {
    LoadHost& host = Host();
    const int length = static_cast<int>(state.range(0));
    const std::string path =
        (std::filesystem::temp_directory_path() / "kaleidra-chain-bench.json").string();
    std::ofstream(path, std::ios::binary) << ChainSceneText(*host.plugin->Classes().at(0), length);
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = LoadScene(path, host.directory);
        benchmark::DoNotOptimize(scene.get());
        // Deleting the scene is part of its cost.
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * length);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * length),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// CPU time: loading runs on one thread, and the machines it runs on are often shared.
BENCHMARK(BM_LoadChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// The time per object grows by this factor from 1,000 to 10,000 maps (1 means linear): the
// ratio of the whole loads over the ratio of their sizes.
int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"time per object, 10,000 vs 1,000 chained maps", "BM_LoadChain/10000",
                           "BM_LoadChain/1000", 0.1}});
}
