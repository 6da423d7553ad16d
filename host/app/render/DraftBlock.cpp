#include "host/app/render/DraftBlock.h"

#include <algorithm>

#include "host/app/render/Renderer.h"

namespace {

double DraftSamples(int width, int height, int block) {
    return static_cast<double>(DraftSide(width, block)) *
           static_cast<double>(DraftSide(height, block));
}

}  // namespace

int DraftBlockFor(int width, int height, double samplesPerSecond, double seconds) {
    const double affordable = samplesPerSecond * seconds;
    const double fewest = DraftSamples(width, height, kLargestDraftBlock);
    for (int block = kSmallestDraftBlock; block < kLargestDraftBlock; ++block) {
        const double samples = DraftSamples(width, height, block);
        if (samples <= affordable || samples <= fewest) {
            return block;
        }
    }
    return kLargestDraftBlock;
}

int DraftPace::Block(int width, int height) const {
    return DraftBlockFor(width, height, SamplesPerSecond());
}

void DraftPace::Measured(long long samples, double seconds) {
    if (samples <= 0 || !(seconds > 0.0)) {
        return;
    }
    if (recent_.size() == kRecentDrafts) {
        recent_.erase(recent_.begin());
    }
    recent_.push_back(static_cast<double>(samples) / seconds);
}

double DraftPace::SamplesPerSecond() const {
    if (recent_.empty()) {
        return kGuessedSamplesPerSecond;
    }
    return *std::min_element(recent_.begin(), recent_.end());
}
