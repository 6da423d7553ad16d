// The script interpreter, in one run:
// BM_ScriptSumLoop: sums 1..1,000,000 with a script function call per turn, in our interpreter.
// BM_CPythonSumLoop: the same loop in CPython (python3 on the PATH), timed by Python itself so
// that starting the interpreter is not counted. The ratio printed at the end is CPython's time
// over ours: above 1 our interpreter is the faster.
// BM_CollectLiveValues: gc() with 100,000 live values reachable from a global, per value,
// against BM_AllocateValues, making the same values.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/RatioReporter.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

constexpr long long kLoopTurns = 1000000;
constexpr long long kExpectedSum = kLoopTurns * (kLoopTurns + 1) / 2;

const wchar_t kScriptLoop[] =
    L"fn add s i = s + i\n"
    L"s = 0L\n"
    L"for i = 1 to 1000000 do s = add s i\n"
    L"s";

const char kPythonLoop[] =
    "import time\n"
    "def add(s, i):\n"
    "    return s + i\n"
    "start = time.perf_counter()\n"
    "s = 0\n"
    "for i in range(1, 1000001):\n"
    "    s = add(s, i)\n"
    "print(time.perf_counter() - start, s)\n";

void BM_ScriptSumLoop(benchmark::State& state) {
    init_MAXScript();
    ScopedMaxScriptEvaluationContext context;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Value* result = execute_script_text(kScriptLoop, L"bench.ms");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        StringStream printed;
        result->sprin1(&printed);
        if (printed.text() != std::to_wstring(kExpectedSum) + L"L") {
            state.SkipWithError("the script's sum is wrong");
            return;
        }
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_ScriptSumLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CPythonSumLoop(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kaleidra-bench-loop-" + std::to_string(::getpid()) + ".py"))
                                 .string();
    std::ofstream(path, std::ios::binary) << kPythonLoop;
    const std::string command = "python3 " + path;
    for (auto _ : state) {
        FILE* python = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        long long sum = 0;
        const int read = python ? std::fscanf(python, "%lf %lld", &seconds, &sum) : 0;
        const int status = python ? ::pclose(python) : -1;
        if (read != 2 || status != 0 || sum != kExpectedSum) {
            state.SkipWithError("python3 did not run the loop");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CPythonSumLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kLiveValues = 100000;

// An array of `kLiveValues` new floats, held by a global.
Array* FillRootedArray() {
    init_MAXScript();
    auto* array = new Array(kLiveValues);
    globals->put(Name::intern(L"benchLiveValues"), array);
    for (int i = 0; i < kLiveValues; ++i) {
        array->append(new Float(static_cast<float>(i)));
    }
    return array;
}

void ReportPerValue(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kLiveValues);
    state.counters["per_value"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLiveValues),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CollectLiveValues(benchmark::State& state) {
    FillRootedArray();
    Collectable::gc();
    for (auto _ : state) {
        Collectable::gc();
    }
    globals->remove(Name::intern(L"benchLiveValues"));
    Collectable::gc();
    ReportPerValue(state);
}
BENCHMARK(BM_CollectLiveValues)->Unit(benchmark::kMicrosecond);

void BM_AllocateValues(benchmark::State& state) {
    init_MAXScript();
    for (auto _ : state) {
        Array* array = FillRootedArray();
        benchmark::DoNotOptimize(array);
        state.PauseTiming();
        globals->remove(Name::intern(L"benchLiveValues"));
        Collectable::gc();
        state.ResumeTiming();
    }
    ReportPerValue(state);
}
BENCHMARK(BM_AllocateValues)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"sum loop, CPython time / ours", "BM_CPythonSumLoop/manual_time",
          "BM_ScriptSumLoop/manual_time", 1.0, "faster than CPython"},
         {"gc() per live value / allocating one", "BM_CollectLiveValues", "BM_AllocateValues"}});
}
