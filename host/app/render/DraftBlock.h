// How coarse a preview's draft is. A draft must be on show before the hand's next move, so its
// block of pixels per sample follows the picture's size and the rate at which the map's samples
// render on this machine, as the recent drafts measured it.
#pragma once

#include <cstddef>
#include <vector>

// The finest draft: one sample per 4×4 pixels, a sixty-fourth of a full render's samples.
constexpr int kSmallestDraftBlock = 4;
// The time a draft's samples may take, in seconds: a few tens of milliseconds, so that the
// draft, its picture and its painting together come well within the ~100 ms after which a
// moving picture is seen to lag the hand.
constexpr double kDraftSeconds = 0.025;

// The smallest block from kSmallestDraftBlock to kLargestDraftBlock whose samples (one per
// block) for a width × height picture, shaded at samplesPerSecond, take at most `seconds`. When
// none does: the smallest with as few samples as kLargestDraftBlock gives (a coarser draft of a
// small picture would look worse and come no sooner).
int DraftBlockFor(int width, int height, double samplesPerSecond, double seconds = kDraftSeconds);

// The draft block for the next render, from the rates of the last few drafts.
class DraftPace {
public:
    // The rate assumed before any draft is measured, in samples per second: well under what two
    // cores give a map of a few bitmaps, so that the first draft of a large picture comes
    // quickly; the measured rate takes over from the second draft on.
    static constexpr double kGuessedSamplesPerSecond = 500000.0;
    // How many recent drafts the rate is taken from.
    static constexpr std::size_t kRecentDrafts = 5;

    // The block for a width × height draft at the rate measured so far.
    int Block(int width, int height) const;
    // A draft of `samples` samples took `seconds` from its start to its last sample (its fixed
    // costs included: they are part of the wait it causes). Ignored unless both are positive.
    void Measured(long long samples, double seconds);
    // The slowest rate of the recent drafts (the guess before any): a map made slower or a
    // machine grown busy coarsens the very next draft, while a draft that happened to be quick
    // does not make the next one late.
    double SamplesPerSecond() const;

private:
    std::vector<double> recent_;  // samples per second, oldest first
};
