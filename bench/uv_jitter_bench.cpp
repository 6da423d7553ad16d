// What the UV Jitter map costs per sample over the bitmap it places, in one binary and one run.
//
// BM_Bitmap: a 512 x 128 wood bitmap with pyramidal filtering, sampled over a grid of
// coordinates spanning many repeats, one new sample per iteration.
// BM_JitterPerKey: the same samples through the jitter keyed by UV cell, with a random offset,
// free rotation, log-uniform scale and flips: one placement per sample, one bitmap look-up.
// BM_JitterHex: the hex blend with its default width: up to three placements and look-ups, and
// the blend.
// All report heap allocations per sample; evaluation must make none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/render/WoodTexture.h"
#include "host/classes/BitmapTexture.h"
#include "host/classes/SimpleShadeContext.h"
#include "tests/support/AllocationWatch.h"
#include "uvjitter/JitterShading.h"

namespace {

// The channel bitmaps read.
constexpr int kChannel = BENCH_BITMAP_CHANNEL;

// One wood bitmap, written once into a temporary folder and loaded as a user's file.
struct WoodBitmap {
    WoodBitmap() {
        folder = std::filesystem::temp_directory_path() /
                 ("kaleidra-jitter-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "oak.png").string();
        WriteImageFile(file, MakeWoodTexture(0));
        map.SetMapName(std::wstring(file.begin(), file.end()).c_str());
        Interval valid = FOREVER;
        map.Update(0, valid);
    }
    ~WoodBitmap() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    BitmapTexture map;
};

// The owner of the jitter's cache entries: any texture map will do.
class Owner : public BitmapTexture {};

// Sample k of a 256 x 256 grid over 7.3 x 7.3 repeats, with the footprint of one grid step:
// 14.6 texels of the 512-texel-wide bitmap, between two pyramid levels as nearly every sample
// of a render is. (At exactly 16 texels the bitmap alone would read one level, while any copy
// the jitter scales reads two: the ratio would measure the filter, not the jitter.)
void SetSample(SimpleShadeContext& sc, unsigned k) {
    const float step = 7.3f / 256.0f;
    sc.NewSample();
    sc.SetUVW(kChannel, Point3(static_cast<float>(k & 255u) * step + 0.013f,
                               static_cast<float>((k >> 8) & 255u) * step + 0.021f, 0.0f));
    sc.SetDUVW(kChannel, Point3(step, step, 0.0f));
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_sample"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void BM_Bitmap(benchmark::State& state) {
    WoodBitmap wood;
    SimpleShadeContext sc;
    unsigned k = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        SetSample(sc, k++);
        benchmark::DoNotOptimize(wood.map.EvalColor(sc));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_Bitmap);

JitterShading Jitter(JitterBlend blend) {
    JitterShading shading;
    shading.settings.channel = kChannel;
    shading.settings.rotate = 180.0f;
    shading.settings.scaleMin = 0.8f;
    shading.settings.scaleMax = 1.25f;
    shading.settings.flipU = 0.5f;
    shading.settings.flipV = 0.5f;
    shading.settings.blend = blend;
    return shading;
}

void RunJitter(benchmark::State& state, const JitterShading& shading) {
    WoodBitmap wood;
    Owner owner;
    SimpleShadeContext sc;
    unsigned k = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        SetSample(sc, k++);
        benchmark::DoNotOptimize(shading.EvalColor(sc, &wood.map, &owner));
    }
    ReportAllocations(state, before);
}

void BM_JitterPerKey(benchmark::State& state) {
    RunJitter(state, Jitter(JitterBlend::Off));
}
BENCHMARK(BM_JitterPerKey);

// Offsets alone: what the placement costs without a turn, a scale or a flip.
void BM_JitterOffsetOnly(benchmark::State& state) {
    JitterShading shading;
    shading.settings.channel = kChannel;
    RunJitter(state, shading);
}
BENCHMARK(BM_JitterOffsetOnly);

void BM_JitterHex(benchmark::State& state) {
    RunJitter(state, Jitter(JitterBlend::Hex));
}
BENCHMARK(BM_JitterHex);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"per-key jitter / bitmap (goal <= 1.15)", "BM_JitterPerKey", "BM_Bitmap"},
         {"hex blend / bitmap (goal <= 3.3)", "BM_JitterHex", "BM_Bitmap"}});
}
