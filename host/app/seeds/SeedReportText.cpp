#include "host/app/seeds/SeedReportText.h"

#include <cstdio>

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

// A string as a JSON string: quotes, backslashes and control characters escaped; UTF-8 as it is.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A double with the digits that read back as the same value.
std::string JsonNumber(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

std::string ScoreJson(const SeedScore& s) {
    return "{\"seed\": " + std::to_string(s.seed) +
           ", \"repeatPairs\": " + std::to_string(s.repeatPairs) +
           ", \"repeatRate\": " + JsonNumber(s.repeatRate) +
           ", \"longestRun\": " + std::to_string(s.longestRun) +
           ", \"largestShareGap\": " + JsonNumber(s.largestShareGap) + "}";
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
    std::string entries;
    for (const PickEntry& e : search.Pick().entries) {
        if (e.inPick) {
            entries += std::string(entries.empty() ? "" : ",") +
                       "\n    {\"index\": " + std::to_string(e.index) +
                       ", \"name\": " + JsonString(e.name) +
                       ", \"weight\": " + std::to_string(e.weight) +
                       ", \"weightShare\": " + JsonNumber(e.weightShare) +
                       ", \"chance\": " + JsonNumber(e.chance) + "}";
        }
    }
    std::string best;
    for (const SeedScore& s : report.result.best) {
        best += std::string(best.empty() ? "" : ",") + "\n    " + ScoreJson(s);
    }
    std::printf(
        "{\n  \"layout\": %s,\n  \"elements\": %zu,\n  \"neighbourPairs\": %zu,\n"
        "  \"keyMode\": %s,\n  \"entries\": [%s\n  ],\n  \"randomRate\": %s,\n"
        "  \"mapSeed\": %s,\n  \"seeds\": {\"from\": %d, \"to\": %d},\n"
        "  \"searched\": %lld,\n  \"best\": [%s\n  ]\n}\n",
        JsonString(report.layoutName).c_str(), layout.keys.size(), layout.neighbours.size(),
        JsonString(KeyModeName(search.Mode())).c_str(), entries.c_str(),
        JsonNumber(search.RandomRate()).c_str(), ScoreJson(report.mapSeed).c_str(),
        report.range.from, report.range.to, static_cast<long long>(report.result.searched),
        best.c_str());
}
