// ParseSeedRange: the seeds a search scores.
#include <stdexcept>

#include "host/app/seeds/SeedSearch.h"
#include "host/app/stats/KeyRange.h"

SeedRange ParseSeedRange(const std::string& text) {
    SeedRange range;
    if (!ParseInt32Range(text, range.from, range.to)) {
        throw std::runtime_error("--seeds \"" + text +
                                 "\": expected FROM..TO with two 32-bit integers");
    }
    if (range.from > range.to) {
        throw std::runtime_error("--seeds \"" + text + "\": FROM is above TO");
    }
    return range;
}
