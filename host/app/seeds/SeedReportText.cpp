#include "host/app/seeds/SeedReportText.h"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

const char* KeyPlace(KeyMode mode) {
    switch (mode) {
        case KeyMode::MaterialId:
            return "material IDs";
        case KeyMode::Object:
            return "node handles";
        case KeyMode::Tile:
            break;
    }
    return "tile numbers in channel 99";
}

nlohmann::json ScoreJson(const SeedScore& s) {
    return {{"seed", s.seed},
            {"repeatPairs", s.repeatPairs},
            {"repeatRate", s.repeatRate},
            {"longestRun", s.longestRun},
            {"largestShareGap", s.largestShareGap}};
}

void PrintScoreRow(const char* label, const SeedScore& s) {
    std::printf("%-9s %11d %11.6f %8lld %11d %11.6f\n", label, s.seed, s.repeatRate,
                static_cast<long long>(s.repeatPairs), s.longestRun, s.largestShareGap);
}

}  // namespace

const char* KeyModeName(KeyMode mode) {
    switch (mode) {
        case KeyMode::MaterialId:
            return "material ID";
        case KeyMode::Object:
            return "object";
        case KeyMode::Tile:
            break;
    }
    return "tile";
}

void PrintSeedReport(const SeedSearch& search, const SeedReport& report) {
    const KeyLayout& layout = search.Layout();
    std::printf("layout %s: %zu elements, %zu neighbour pairs, keys as %s (%s mode)\n",
                report.layoutName.c_str(), layout.keys.size(), layout.neighbours.size(),
                KeyPlace(search.Mode()), KeyModeName(search.Mode()));
    std::printf("entries in the pick:");
    for (const PickEntry& e : search.Pick().entries) {
        if (e.inPick) {
            std::printf(" %d %s (weight %d, chance %.6f)", e.index, e.name.c_str(), e.weight,
                        e.chance);
        }
    }
    std::printf("\nrandom repeat rate %.6f (a fair random pick: the sum of the squared chances)\n",
                search.RandomRate());
    std::printf("seeds %d..%d: %lld searched, best %zu\n\n", report.range.from, report.range.to,
                static_cast<long long>(report.result.searched), report.result.best.size());
    std::printf("%-9s %11s %11s %8s %11s %11s\n", "", "seed", "repeat rate", "pairs", "longest run",
                "share gap");
    PrintScoreRow("map seed", report.mapSeed);
    for (std::size_t i = 0; i < report.result.best.size(); ++i) {
        PrintScoreRow(("#" + std::to_string(i + 1)).c_str(), report.result.best[i]);
    }
}

void PrintSeedReportJson(const SeedSearch& search, const SeedReport& report) {
    const KeyLayout& layout = search.Layout();
    nlohmann::json entries = nlohmann::json::array();
    for (const PickEntry& e : search.Pick().entries) {
        if (e.inPick) {
            entries.push_back({{"index", e.index},
                               {"name", e.name},
                               {"weight", e.weight},
                               {"weightShare", e.weightShare},
                               {"chance", e.chance}});
        }
    }
    nlohmann::json best = nlohmann::json::array();
    for (const SeedScore& s : report.result.best) {
        best.push_back(ScoreJson(s));
    }
    const nlohmann::json document = {
        {"layout", report.layoutName},
        {"elements", layout.keys.size()},
        {"neighbourPairs", layout.neighbours.size()},
        {"keyMode", KeyModeName(search.Mode())},
        {"entries", entries},
        {"randomRate", search.RandomRate()},
        {"mapSeed", ScoreJson(report.mapSeed)},
        {"seeds", {{"from", report.range.from}, {"to", report.range.to}}},
        {"searched", report.result.searched},
        {"best", best}};
    std::cout << document.dump(2) << "\n";
}
