// The benchmarks' reporter: the report in the format Google Benchmark's flags choose, then the
// ratios, without spoiling a machine-readable report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"

namespace {

void BM_Short(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
}
BENCHMARK(BM_Short);

void BM_Long(benchmark::State& state) {
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 100; ++i) {
            benchmark::DoNotOptimize(sum += i);
        }
    }
}
BENCHMARK(BM_Long);

// Takes next to no CPU time but reports 10 ms per iteration, as a benchmark timing a child
// process would.
void BM_Manual(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(0.01);
    }
}
BENCHMARK(BM_Manual)->UseManualTime();

struct Output {
    std::string out, err;
    int status = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the benchmarks above through RunWithRatios with the given format, in a child process
// (the library makes its display reporter once per process), and collects both standard
// streams.
Output RunWith(const std::string& format) {
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("kaleidra_ratio_" + std::to_string(::getpid()) + "_" + format))
                                 .string();
    const std::string outPath = base + ".out", errPath = base + ".err";
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen(outPath.c_str(), "w", stdout) ||
            !std::freopen(errPath.c_str(), "w", stderr)) {
            std::_Exit(100);
        }
        std::vector<std::string> args = {"ratio_reporter_test", "--benchmark_format=" + format,
                                         "--benchmark_min_time=0.001"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const int status =
            RunWithRatios(static_cast<int>(args.size()), argv.data(),
                          {{"Long / short", "BM_Long", "BM_Short"},
                           // Verdicts between a 10 ms manual time and BM_Long, far
                           // apart however loaded the machine is.
                           {"Manual vs long", "BM_Manual/manual_time", "BM_Long", 1.0, "slower"},
                           {"Long vs manual", "BM_Long", "BM_Manual/manual_time", 1.0, "slower"},
                           {"Manual / long", "BM_Manual/manual_time", "BM_Long"}});
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    Output run;
    int raw = 0;
    if (child > 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) {
        run.status = WEXITSTATUS(raw);
    }
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

TEST(RatioReporter, JsonOnStandardOutputAndTheRatiosBesideIt) {
    const Output run = RunWith("json");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    std::vector<std::string> names;
    for (const auto& benchmark : report.at("benchmarks")) {
        names.push_back(benchmark.at("name").get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"BM_Short", "BM_Long", "BM_Manual/manual_time"}));
    EXPECT_EQ(run.err.rfind("Long / short: ", 0), 0u) << run.err;
}

TEST(RatioReporter, CsvOnStandardOutputAndTheRatiosBesideIt) {
    const Output run = RunWith("csv");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("name,iterations,", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("Long / short"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"BM_Long\","), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Long / short: "), std::string::npos) << run.err;
}

TEST(RatioReporter, ConsoleTableThenTheRatiosOnStandardOutput) {
    const Output run = RunWith("console");
    ASSERT_EQ(run.status, 0);
    const std::size_t table = run.out.find("BM_Long");
    const std::size_t ratio = run.out.find("\nLong / short: ");
    ASSERT_NE(table, std::string::npos) << run.out;
    ASSERT_NE(ratio, std::string::npos) << run.out;
    EXPECT_LT(table, ratio);
    EXPECT_EQ(run.err.find("Long / short"), std::string::npos) << run.err;
}

// A ratio's verdict shows only when the quotient exceeds 1; a benchmark's manual time (10 ms
// here, far more than its CPU time) is the time its ratios use.
TEST(RatioReporter, VerdictsAboveOneAndManualTimes) {
    const Output run = RunWith("console");
    ASSERT_EQ(run.status, 0);
    const std::size_t verdict = run.out.find("Manual vs long: ");
    ASSERT_NE(verdict, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" (slower)\n", verdict), std::string::npos) << run.out;
    const std::size_t none = run.out.find("Long vs manual: ");
    ASSERT_NE(none, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("(slower)", none), std::string::npos) << run.out;
    const std::size_t manual = run.out.find("Manual / long: ");
    ASSERT_NE(manual, std::string::npos) << run.out;
    // BM_Long takes well under a microsecond per iteration.
    EXPECT_GT(std::stod(run.out.substr(manual + 15)), 10000.0) << run.out;
}

}  // namespace
