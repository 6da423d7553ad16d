// The gamma step's power function against the C library's single-precision powf and its
// double-precision pow (rounded to float), on the same pairs, in one binary and one run.
// The pairs are of the gamma step's kind: colour channels in [0, 1] under exponents of the
// default spread (0.8 .. 1.2), three independent powers per iteration as in one sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/PowFloat.h"

namespace {

struct Pairs {
    Pairs() {
        // A fixed, cheap sequence: no generator call inside the timed loop.
        std::uint32_t state = 12345u;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f;
        };
        for (int i = 0; i < kCount; ++i) {
            base[i] = next();
            exponent[i] = 0.8f + 0.4f * next();
        }
    }
    static constexpr int kCount = 4096;  // a power of two, well inside the L1 cache
    float base[kCount];
    float exponent[kCount];
};

const Pairs& ThePairs() {
    static const Pairs pairs;
    return pairs;
}

template <typename Pow>
void RunPowers(benchmark::State& state, Pow pow) {
    const Pairs& p = ThePairs();
    int i = 0;
    for (auto _ : state) {
        // Three channels of one sample: three bases under one exponent.
        const float y = p.exponent[i];
        benchmark::DoNotOptimize(pow(p.base[i], y));
        benchmark::DoNotOptimize(pow(p.base[(i + 1) & (Pairs::kCount - 1)], y));
        benchmark::DoNotOptimize(pow(p.base[(i + 2) & (Pairs::kCount - 1)], y));
        i = (i + 3) & (Pairs::kCount - 1);
    }
    state.SetItemsProcessed(3 * state.iterations());
}

void BM_PowFloat(benchmark::State& state) {
    RunPowers(state, [](float x, float y) { return PowFloat(x, y); });
}
BENCHMARK(BM_PowFloat);

// The three channels as the map's gamma step computes them: one inline body for all three.
void BM_PowFloat3(benchmark::State& state) {
    const Pairs& p = ThePairs();
    int i = 0;
    for (auto _ : state) {
        const float base[3] = {p.base[i], p.base[(i + 1) & (Pairs::kCount - 1)],
                               p.base[(i + 2) & (Pairs::kCount - 1)]};
        float result[3];
        PowFloat3(base, p.exponent[i], result);
        benchmark::DoNotOptimize(result);
        i = (i + 3) & (Pairs::kCount - 1);
    }
    state.SetItemsProcessed(3 * state.iterations());
}
BENCHMARK(BM_PowFloat3);

void BM_Powf(benchmark::State& state) {
    RunPowers(state, [](float x, float y) { return std::pow(x, y); });
}
BENCHMARK(BM_Powf);

void BM_PowDouble(benchmark::State& state) {
    RunPowers(state, [](float x, float y) {
        return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
    });
}
BENCHMARK(BM_PowDouble);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"PowFloat / powf", "BM_PowFloat", "BM_Powf"},
                          {"PowFloat3 (three channels) / three powf", "BM_PowFloat3", "BM_Powf"},
                          {"PowFloat / double pow", "BM_PowFloat", "BM_PowDouble"}});
}
