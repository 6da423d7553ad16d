// The script interpreter against CPython as a user meets them: whole runs of `kaleidra script
// SCENE NAME.ms` against whole runs of `python3 NAME.py`, for the pairs of scripts in
// bench/scripts, each with its own start-up subtracted (the same command on an empty script,
// timed in the same iteration). The scripts are written as each language's users write them:
// locals in a block on our side, locals in a function on Python's. The ratios printed at the
// end are CPython's time over ours: above 1 ours is faster.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/ScriptCases.h"

namespace {

namespace fs = std::filesystem;

fs::path TempPath(const std::string& name) {
    return fs::temp_directory_path() /
           ("kaleidra-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The case's script made to print its result: our scripts end with the call `run()`, which
// becomes `print (run())`; Python's get `print(repr(run()))` after their definitions.
fs::path PrintingScript(const ScriptCase& c, const char* extension) {
    std::string text = ReadScriptFile(ScriptCasePath(c, extension));
    if (std::string(extension) == ".ms") {
        const std::string last = "run()\n";
        if (text.size() < last.size() ||
            text.compare(text.size() - last.size(), last.size(), last)) {
            return {};
        }
        text.replace(text.size() - last.size(), last.size(), "print (run())\n");
    } else {
        text += "\nprint(repr(run()))\n";
    }
    const fs::path path = TempPath(c.name + std::string(extension));
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the command; its wall-clock seconds, and its standard output's first word in `printed`.
double TimedRun(const std::string& command, std::string* printed) {
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    char word[64] = {};
    const int read = pipe ? std::fscanf(pipe, "%63s", word) : 0;
    const int status = pipe ? ::pclose(pipe) : -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    *printed = read == 1 && status == 0 ? word : "";
    return took.count();
}

void BM_Run(benchmark::State& state, const ScriptCase& c, bool ours) {
    const char* extension = ours ? ".ms" : ".py";
    const fs::path script = PrintingScript(c, extension);
    const fs::path empty = TempPath(std::string("empty") + extension);
    std::ofstream(empty, std::ios::binary) << (ours ? "print 0\n" : "print(0)\n");
    const std::string run =
        ours ? std::string(KALEIDRA_COMMAND) + " script " + KALEIDRA_BENCH_SCENE + " "
             : std::string("python3 ");
    for (auto _ : state) {
        std::string printed;
        const double started = TimedRun(run + empty.string(), &printed);
        const double whole = script.empty() ? 0 : TimedRun(run + script.string(), &printed);
        if (printed != c.expected) {
            state.SkipWithError(ours ? "kaleidra script did not print the case's result"
                                     : "python3 did not print the case's result");
            break;
        }
        state.SetIterationTime(std::max(whole - started, 1e-6));
    }
    fs::remove(empty);
    if (!script.empty()) {
        fs::remove(script);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<RatioReporter::Ratio> ratios;
    for (const ScriptCase& c : kScriptCases) {
        const std::string ours = std::string("BM_KaleidraScript/") + c.name;
        const std::string python = std::string("BM_Python3/") + c.name;
        benchmark::RegisterBenchmark(ours.c_str(), BM_Run, c, true)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(python.c_str(), BM_Run, c, false)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        ratios.push_back({std::string(c.name) + ", CPython time / ours (whole runs)",
                          python + "/iterations:1/manual_time", ours + "/iterations:1/manual_time",
                          1.0, "faster than CPython"});
    }
    return RunWithRatios(argc, argv, std::move(ratios));
}
