// A seed search as `kaleidra seeds` shows it: a header and a table on standard output, or one
// JSON document for scripts.
#pragma once

#include <string>

#include "host/app/seeds/SeedSearch.h"

struct SeedReport {
    std::string layoutName;  // how the layout was given: "planks 32x32", "keys floor.txt"
    SeedRange range;
    SeedScore mapSeed;  // the score of the seed the map has
    SeedSearchResult result;
};

// The name of a key mode as the report writes it: "material ID", "object", "tile".
const char* KeyModeName(KeyMode mode);

void PrintSeedReport(const SeedSearch& search, const SeedReport& report);
void PrintSeedReportJson(const SeedSearch& search, const SeedReport& report);
