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

#include "RatioReporter.h"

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
        const int status = RunWithRatios(static_cast<int>(args.size()), argv.data(),
                                         {{"Long / short", "BM_Long", "BM_Short"}});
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
    EXPECT_EQ(names, (std::vector<std::string>{"BM_Short", "BM_Long"}));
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

}  // namespace
