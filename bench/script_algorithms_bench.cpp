// The script interpreter against CPython on the same algorithms, in one run. Each case is a pair
// of scripts in bench/scripts: NAME.ms, whose last value is the case's result, and NAME.py, whose
// run() returns the same result. Both sides are timed inside their interpreter (our
// execute_script_text; Python's perf_counter around run()), so neither process's start-up is
// counted. The ratios printed at the end are CPython's time over ours: above 1 ours is faster.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/ScriptCases.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

void BM_Script(benchmark::State& state, const ScriptCase& c) {
    init_MAXScript();
    ScopedMaxScriptEvaluationContext context;
    const std::string source = ReadScriptFile(ScriptCasePath(c, ".ms"));
    const std::wstring script(source.begin(), source.end());  // the scripts are ASCII
    const std::string expected = c.expected;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Value* result = execute_script_text(script.c_str(), L"bench.ms");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        StringStream printed;
        result->sprin1(&printed);
        if (printed.text() != std::wstring(expected.begin(), expected.end())) {
            state.SkipWithError("the script's result is wrong");
            return;
        }
        state.SetIterationTime(took.count());
    }
}

// Loads NAME.py as a module, times its run() and prints the seconds and the result's repr.
const char kPythonDriver[] =
    "import runpy, sys, time\n"
    "case = runpy.run_path(sys.argv[1])\n"
    "start = time.perf_counter()\n"
    "result = case['run']()\n"
    "print(time.perf_counter() - start, repr(result))\n";

void BM_CPython(benchmark::State& state, const ScriptCase& c) {
    const std::filesystem::path driver =
        std::filesystem::temp_directory_path() /
        ("kaleidra-bench-driver-" + std::to_string(::getpid()) + ".py");
    std::ofstream(driver, std::ios::binary) << kPythonDriver;
    const std::string command =
        "python3 " + driver.string() + " " + ScriptCasePath(c, ".py").string();
    for (auto _ : state) {
        FILE* python = ::popen(command.c_str(), "r");
        double seconds = 0.0;
        char result[64] = {};
        const int read = python ? std::fscanf(python, "%lf %63s", &seconds, result) : 0;
        const int status = python ? ::pclose(python) : -1;
        if (read != 2 || status != 0 || std::string(result) != c.expected) {
            state.SkipWithError("python3 did not run the case");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(driver);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<RatioReporter::Ratio> ratios;
    for (const ScriptCase& c : kScriptCases) {
        const std::string ours = std::string("BM_Script/") + c.name;
        const std::string python = std::string("BM_CPython/") + c.name;
        benchmark::RegisterBenchmark(ours.c_str(), BM_Script, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(python.c_str(), BM_CPython, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        ratios.push_back({std::string(c.name) + ", CPython time / ours", python + "/manual_time",
                          ours + "/manual_time", 1.0, "faster than CPython"});
    }
    return RunWithRatios(argc, argv, std::move(ratios));
}
