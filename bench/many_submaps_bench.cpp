// Maps with many sub-maps, and long chains of maps, per sub-map (or per map) in one run:
// BM_AppendSubMaps/N: N bitmaps appended one by one to a new map's list, the map updated once
//   (the rebuild the appends leave to the next update), then deleted.
// BM_LoadSubMaps/N: a scene file whose one map holds N bitmaps, loaded and deleted.
// BM_FirstRender/N: the first render of that map once loaded (updates, pushes the map's bitmap
//   settings into every bitmap, picks), 32x32 pixels on one thread.
// BM_FirstRenderShared/N: the same with one bitmap in all N entries.
// BM_DeleteChain/N: deleting a chain of N maps, each the only sub-map of the one above.
// Each grows in proportion to N when its time per sub-map (per map) stays the same from the
// smaller N to the larger: the ratios printed at the end are then near 1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "host/app/render/RenderScope.h"
#include "host/app/render/Renderer.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/BitmapTexture.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/classes/scene/SceneIds.h"
#include "host/text/Utf8.h"
#include "tests/support/map_chain.h"

namespace {

const std::string kOak = KALEIDRA_EXAMPLES_DIR "/scene/textures/oak.png";

// The plug-in and a class directory holding the host's classes and its own.
struct Host {
    Host() : plugin(PluginLoader(2025).Load(KALEIDRA_PLUGIN_2025)) {
        RegisterHostClasses(directory);
        for (ClassDesc* cd : plugin->Classes()) {
            directory.Register(cd);
        }
    }
    ClassDesc& MapClass() { return *plugin->Classes().at(0); }
    std::unique_ptr<LoadedPlugin> plugin;
    ClassDirectory directory;
};

Host& TheHost() {
    static Host host;
    return host;
}

std::string ClassJson(ClassDesc& cd) {
    return R"({"superClassID": ")" + HexId(cd.SuperClassID()) + R"(", "classID": [")" +
           HexId(cd.ClassID().PartA()) + R"(", ")" + HexId(cd.ClassID().PartB()) + R"("]})";
}

// A scene file whose root map holds `count` bitmaps of the same image: as many bitmaps, or one
// bitmap in every entry.
std::string SubMapSceneFile(int count, bool shared) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("kaleidra-submaps-bench-" + std::to_string(count) + (shared ? "-shared" : "") + ".json"))
            .string();
    const std::string map = ClassJson(TheHost().MapClass());
    const std::string bitmap = ClassJson(*GetBitmapTextureDesc());
    const int bitmaps = shared ? 1 : count;
    std::string entries;
    for (int i = 0; i < count; ++i) {
        entries += (i ? ", " : "") + std::to_string(shared ? 2 : 2 + i);
    }
    std::ofstream out(path, std::ios::binary);
    out << R"({"format": "kaleidra-scene", "version": 1, "roots": [{"name": "map", "object": 1}],)"
        << R"( "objects": [{"id": 1, "class": )" << map
        << R"(, "refs": ["params"], "blocks": {"params": {"submaps": [)" << entries << "]}}}";
    for (int i = 0; i < bitmaps; ++i) {
        // Its generator is made by the bitmap itself.
        out << R"(, {"id": )" << 2 + i << R"(, "class": )" << bitmap
            << R"(, "data": {"fileName": ")" << kOak << R"("}})";
    }
    out << "]}\n";
    return path;
}

void PerSubMap(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AppendSubMaps(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const MSTR file(FromUtf8(kOak).c_str());
    for (auto _ : state) {
        auto* map = static_cast<Texmap*>(TheHost().MapClass().Create(FALSE));
        IParamBlock2* block = map->GetParamBlock(0);
        for (int i = 0; i < count; ++i) {
            auto* bitmap = new BitmapTexture();
            bitmap->SetMapName(file.data());
            Texmap* entry = bitmap;
            block->Append(pb_submaps, 1, &entry);
        }
        // The one rebuild the appends leave for the next update is part of their cost.
        Interval valid = FOREVER;
        map->Update(0, valid);
        map->DeleteThis();
    }
    PerSubMap(state);
}
BENCHMARK(BM_AppendSubMaps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadSubMaps(benchmark::State& state) {
    const std::string path = SubMapSceneFile(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = LoadScene(path, TheHost().directory);
        benchmark::DoNotOptimize(scene.get());
    }
    std::filesystem::remove(path);
    PerSubMap(state);
}
BENCHMARK(BM_LoadSubMaps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void FirstRender(benchmark::State& state, bool shared) {
    const std::string path = SubMapSceneFile(static_cast<int>(state.range(0)), shared);
    RenderSettings settings;
    settings.width = 32;
    settings.height = 32;
    settings.threads = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = LoadScene(path, TheHost().directory);
        Texmap& map = *static_cast<Texmap*>(scene->FindRoot(L"map"));
        state.ResumeTiming();
        {
            RenderScope scope(map, ReachableMaps({&map}), settings.time);
            FloatImage image = RenderMap(scope, settings);
            benchmark::DoNotOptimize(image.rgba.data());
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    PerSubMap(state);
}

void BM_FirstRender(benchmark::State& state) {
    FirstRender(state, false);
}
BENCHMARK(BM_FirstRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FirstRenderShared(benchmark::State& state) {
    FirstRender(state, true);
}
BENCHMARK(BM_FirstRenderShared)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DeleteChain(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bool bottomDeleted = false;
        Texmap* top = NewMapChain(TheHost().MapClass(), length, &bottomDeleted);
        state.ResumeTiming();
        top->DeleteThis();
        benchmark::DoNotOptimize(bottomDeleted);
    }
    PerSubMap(state);
}
// The longest chain references allow: its maps and the probe below them.
BENCHMARK(BM_DeleteChain)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"appending, time per sub-map, 10,000 vs 1,000", "BM_AppendSubMaps/10000",
                           "BM_AppendSubMaps/1000", 0.1},
                          {"loading, time per sub-map, 10,000 vs 1,000", "BM_LoadSubMaps/10000",
                           "BM_LoadSubMaps/1000", 0.1},
                          {"first render, time per sub-map, 10,000 vs 1,000",
                           "BM_FirstRender/10000", "BM_FirstRender/1000", 0.1},
                          {"first render of one shared bitmap, time per entry, 10,000 vs 1,000",
                           "BM_FirstRenderShared/10000", "BM_FirstRenderShared/1000", 0.1},
                          {"deleting a chain, time per map, 9,999 vs 1,000", "BM_DeleteChain/9999",
                           "BM_DeleteChain/1000", 0.1}});
}
