#include "host/app/seeds/SeedReportText.h"

#include <cmath>
#include <cstdio>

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

using ReportJson = nlohmann::ordered_json;

// A double with the digits that read back as the same value (nlohmann's shortest form would
// change the numbers scripts already read); JSON has no infinity or NaN, so those are null.
std::string JsonNumber(double x) {
    if (!std::isfinite(x)) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// A value on one line, `{"key": value, ...}`; strings escaped by nlohmann, bytes that are not
// UTF-8 replaced so that the document stays JSON.
std::string InlineJson(const ReportJson& v) {
    if (v.is_number_float()) {
        return JsonNumber(v.get<double>());
    }
    if (v.is_object()) {
        std::string out = "{";
        for (const auto& [key, member] : v.items()) {
            out +=
                (out.size() > 1 ? ", " : "") + ReportJson(key).dump() + ": " + InlineJson(member);
        }
        return out + "}";
    }
    return v.dump(-1, ' ', false, ReportJson::error_handler_t::replace);
}

// The report's layout: a member per line, each element of an array on a line of its own.
std::string ReportText(const ReportJson& report) {
    std::string out = "{";
    for (const auto& [key, member] : report.items()) {
        out += std::string(out.size() > 1 ? "," : "") + "\n  " + ReportJson(key).dump() + ": ";
        if (!member.is_array()) {
            out += InlineJson(member);
            continue;
        }
        std::string items;
        for (const ReportJson& item : member) {
            items += std::string(items.empty() ? "" : ",") + "\n    " + InlineJson(item);
        }
        out += "[" + items + "\n  ]";
    }
    return out + "\n}\n";
}

ReportJson ScoreJson(const SeedScore& s) {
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
    ReportJson entries = ReportJson::array();
    for (const PickEntry& e : search.Pick().entries) {
        if (e.inPick) {
            entries.push_back({{"index", e.index},
                               {"name", e.name},
                               {"weight", e.weight},
                               {"weightShare", e.weightShare},
                               {"chance", e.chance}});
        }
    }
    ReportJson best = ReportJson::array();
    for (const SeedScore& s : report.result.best) {
        best.push_back(ScoreJson(s));
    }
    const ReportJson json = {{"layout", report.layoutName},
                             {"elements", layout.keys.size()},
                             {"neighbourPairs", layout.neighbours.size()},
                             {"keyMode", KeyModeName(search.Mode())},
                             {"entries", entries},
                             {"randomRate", search.RandomRate()},
                             {"mapSeed", ScoreJson(report.mapSeed)},
                             {"seeds", {{"from", report.range.from}, {"to", report.range.to}}},
                             {"searched", report.result.searched},
                             {"best", best}};
    std::fputs(ReportText(json).c_str(), stdout);
}
