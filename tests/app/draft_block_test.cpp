// How coarse the editor's drafts are: the block follows the picture's size and the measured
// render rate, so that a draft's samples fit its time at every size.
#include <gtest/gtest.h>

#include <cstddef>

#include "host/app/render/DraftBlock.h"
#include "host/app/render/Renderer.h"

namespace {

double DraftSamples(int width, int height, int block) {
    return static_cast<double>(DraftSide(width, block)) * DraftSide(height, block);
}

// The block grows with the picture and as the rate falls; it is the finest that fits the
// draft's time, and stays within 4 and 64 pixels, no coarser than fewer samples need.
TEST(DraftBlock, GrowsWithThePictureAndTheSlownessAndIsTheFinestThatFits) {
    const struct {
        int width, height;
        double samplesPerSecond;
        int block;
    } cases[] = {
        // 30 ms at a million samples a second: 30,000 samples.
        {256, 256, 1e6, 4},     // 4,096 samples at the finest block
        {512, 512, 1e6, 4},     // 16,384
        {1024, 1024, 1e6, 6},   // 5 px: 205² = 42,025 too many; 6 px: 171² = 29,241
        {2048, 2048, 1e6, 12},  // 11 px: 187² = 34,969 too many; 12 px: 171²
        {2048, 512, 1e6, 6},    // 342 × 86 = 29,412
        {2048, 2048, 4e6, 6},   // four times the rate: half the block
        {2048, 2048, 1e4, 64},  // 300 samples: no block fits, the widest is taken
        {100, 100, 1e2, 50},    // no block fits; from 50 px on, every block takes 2 × 2 samples
        {1, 1, 1.0, 4},         // one sample takes a second: every block gives that one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.samplesPerSecond << "/s");
        EXPECT_EQ(DraftBlockFor(c.width, c.height, c.samplesPerSecond, 0.03), c.block);
    }

    // Over sizes and rates: never finer for a larger picture or a slower rate, and a finer
    // block than the chosen one would not fit the time.
    int previousBySize = 0;
    for (int side = 64; side <= 4096; side += 64) {
        const int block = DraftBlockFor(side, side, 2e6);
        EXPECT_GE(block, previousBySize) << side;
        previousBySize = block;
        if (block > kSmallestDraftBlock && block < kLargestDraftBlock) {
            EXPECT_LE(DraftSamples(side, side, block), 2e6 * kDraftSeconds) << side;
            EXPECT_GT(DraftSamples(side, side, block - 1), 2e6 * kDraftSeconds) << side;
        }
    }
    int previousByRate = 0;
    for (double rate = 1e8; rate >= 1e3; rate /= 1.5) {
        const int block = DraftBlockFor(2048, 2048, rate);
        EXPECT_GE(block, previousByRate) << rate;
        EXPECT_GE(block, kSmallestDraftBlock);
        EXPECT_LE(block, kLargestDraftBlock);
        previousByRate = block;
    }
}

// Before any draft the block comes from the picture's size at a guessed rate; then from the
// slowest of the last few drafts: a slow draft coarsens the next one at once and is forgotten
// once kRecentDrafts quicker ones follow. Measurements that say nothing are ignored.
TEST(DraftPace, StartsFromTheSizeAndFollowsTheRecentDrafts) {
    DraftPace pace;
    EXPECT_EQ(pace.SamplesPerSecond(), DraftPace::kGuessedSamplesPerSecond);
    EXPECT_EQ(pace.Block(2048, 2048),
              DraftBlockFor(2048, 2048, DraftPace::kGuessedSamplesPerSecond));
    EXPECT_EQ(pace.Block(256, 256), kSmallestDraftBlock);
    EXPECT_GT(pace.Block(2048, 2048), pace.Block(1024, 1024));

    pace.Measured(4'000'000, 1.0);  // quick: 4 million samples a second
    EXPECT_EQ(pace.SamplesPerSecond(), 4e6);
    const int quick = pace.Block(2048, 2048);
    EXPECT_LT(quick, DraftBlockFor(2048, 2048, DraftPace::kGuessedSamplesPerSecond));

    pace.Measured(40'000, 0.1);  // a map ten times slower
    EXPECT_EQ(pace.SamplesPerSecond(), 4e5);
    EXPECT_GT(pace.Block(2048, 2048), quick) << "the very next draft is coarser";

    pace.Measured(0, 0.5);
    pace.Measured(1000, 0.0);
    pace.Measured(1000, -1.0);
    EXPECT_EQ(pace.SamplesPerSecond(), 4e5) << "empty or timeless drafts change nothing";

    for (std::size_t i = 1; i < DraftPace::kRecentDrafts; ++i) {
        pace.Measured(4'000'000, 1.0);
    }
    EXPECT_EQ(pace.SamplesPerSecond(), 4e5) << "the slow draft is among the recent ones";
    pace.Measured(4'000'000, 1.0);
    EXPECT_EQ(pace.SamplesPerSecond(), 4e6);
    EXPECT_EQ(pace.Block(2048, 2048), quick);
}

}  // namespace
