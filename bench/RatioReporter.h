// A display reporter that shows the results in the format Google Benchmark's own flags choose
// (--benchmark_format, --benchmark_color, --benchmark_counters_tabular) and then ratios
// between benchmarks measured in the same run: "<label>: <numerator time / denominator time>"
// (times a scale, 1 unless given).
// Times are CPU time per iteration, or real time for benchmarks measured in real or manual
// time; medians when run with repetitions. The ratios follow the console table on standard output;
// with JSON or CSV they go to standard error, so that standard output stays one JSON or CSV report.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    struct Ratio {
        std::string label;
        std::string numerator;            // a benchmark's full name, e.g. "BM_Render/threads:1"
        std::string denominator;          // likewise
        double scale = 1.0;               // the quotient is multiplied by this
        const char* above_one = nullptr;  // printed after the quotient when it exceeds 1
    };

    explicit RatioReporter(std::vector<Ratio> wanted)
        : display(benchmark::CreateDefaultDisplayReporter()), ratios(std::move(wanted)) {}

    bool ReportContext(const Context& context) override {
        // The library sets this reporter's streams before the first call; the display
        // reporter writes where this one would.
        display->SetOutputStream(&GetOutputStream());
        display->SetErrorStream(&GetErrorStream());
        return display->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            // Manual times are wall-clock times the benchmark measured itself.
            const bool realTime = name.find("/real_time") != std::string::npos ||
                                  name.find("/manual_time") != std::string::npos;
            const double time = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                single[name] = time;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median[name] = time;
            }
        }
        display->ReportRuns(runs);
    }

    void Finalize() override { display->Finalize(); }

    // Where the ratios belong: after the console table, or beside a machine-readable report.
    std::ostream& RatioStream() const {
        const bool console = dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr;
        return console ? GetOutputStream() : GetErrorStream();
    }

    void PrintRatios(std::ostream& out) const {
        for (const Ratio& r : ratios) {
            const bool medians = median.count(r.numerator) && median.count(r.denominator);
            const auto& times = medians ? median : single;
            const auto n = times.find(r.numerator);
            const auto d = times.find(r.denominator);
            if (n != times.end() && d != times.end() && d->second > 0.0) {
                const double quotient = r.scale * n->second / d->second;
                out << r.label << (medians ? " (medians)" : "") << ": " << quotient;
                if (quotient > 1.0 && r.above_one) {
                    out << " (" << r.above_one << ")";
                }
                out << "\n";
            }
        }
    }

private:
    // Made once per process by the library, which keeps it.
    benchmark::BenchmarkReporter* display;
    std::vector<Ratio> ratios;
    std::map<std::string, double> single, median;
};

// Runs the registered benchmarks with the reporter and prints the ratios; the body of main.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(reporter.RatioStream());
    benchmark::Shutdown();
    return 0;
}
