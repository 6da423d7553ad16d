#include "host/app/seeds/SeedSearch.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <stdexcept>

#include "hold.h"
#include "host/app/seeds/SeedScoring.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/app/stats/ProbingMap.h"
#include "standin/InterfaceThread.h"

namespace {

// A float holds every integer up to 2^24 exactly; past it a tile value in channel 99 would
// name another tile than the key.
constexpr std::int32_t kLargestTileKey = 1 << 24;

// Seeds per task: small enough that two workers share the tail of a range evenly, large
// enough that taking a task costs nothing next to scoring its seeds.
constexpr std::int64_t kSeedsPerBlock = 8;

KeyMode KeyModeOf(int rndBy) {
    return rndBy == 0 ? KeyMode::MaterialId : rndBy == 1 ? KeyMode::Object : KeyMode::Tile;
}

// While it lives on the interface thread, undo records nothing: the probing maps' seed changes
// are no edit of the user's. Other threads never record (Hold::Holding).
class UnrecordedEdits {
public:
    UnrecordedEdits() : suspended(OnInterfaceThread()) {
        if (suspended) {
            theHold.Suspend();
        }
    }
    ~UnrecordedEdits() {
        if (suspended) {
            theHold.Resume();
        }
    }
    UnrecordedEdits(const UnrecordedEdits&) = delete;
    UnrecordedEdits& operator=(const UnrecordedEdits&) = delete;

private:
    bool suspended;
};

}  // namespace

KeyMode ReadKeyMode(Texmap& map, TimeValue t) {
    IParamBlock2& block = MainBlock(map);
    return KeyModeOf(block.GetInt(ParamByName(block, _M("rnd_by")), t));
}

struct SeedSearch::Impl {
    // What one worker uses, and nobody else while it does.
    struct Worker {
        Worker(HostSession& session, const PickReport& pick, const KeyLayout& layout, int rndBy,
               TimeValue t)
            : probe(session, pick, rndBy, t), scorer(layout, pick) {}
        ProbingMap probe;
        SeedScorer scorer;
        std::vector<SeedScore> best;
    };

    KeyLayout layout;
    KeyMode mode = KeyMode::MaterialId;
    PickReport pick;
    std::vector<std::unique_ptr<SimpleNode>> nodes;  // object mode: one per element
    std::vector<SampleKeys> samples;                 // one per element, keyed as the mode reads
    std::vector<std::unique_ptr<Worker>> workers;

    void PlaceKeys(TimeValue t) {
        samples.resize(layout.keys.size());
        for (std::size_t i = 0; i < layout.keys.size(); ++i) {
            const std::int32_t key = layout.keys[i];
            SampleKeys& sample = samples[i];
            sample.time = t;
            switch (mode) {
                case KeyMode::MaterialId:
                    sample.mtlNum = key;
                    break;
                case KeyMode::Object:
                    nodes.push_back(std::make_unique<SimpleNode>(static_cast<ULONG>(key)));
                    sample.node = nodes.back().get();
                    break;
                case KeyMode::Tile:
                    if (key > kLargestTileKey || key < -kLargestTileKey) {
                        throw std::runtime_error(
                            "key " + std::to_string(key) + " (element " + std::to_string(i + 1) +
                            ") is beyond 16777216 either way: the map reads a tile number from "
                            "a float in channel 99, exact only up to there");
                    }
                    sample.uvw99 = Point3(0.0f, 0.0f, static_cast<float>(key));
                    break;
            }
        }
    }

    SeedScore ScoreWith(Worker& worker, std::int32_t seed) const {
        worker.probe.SetSeed(seed);
        std::vector<int>& picks = worker.scorer.Picks();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            picks[i] = worker.probe.Pick(samples[i]);
            if (picks[i] < 0) {
                throw std::runtime_error("the map picked no entry for key " +
                                         std::to_string(layout.keys[i]) + " under seed " +
                                         std::to_string(seed));
            }
        }
        return worker.scorer.Score(seed);
    }
};

SeedSearch::SeedSearch(HostSession& session, Texmap& map, TimeValue t, KeyLayout layout,
                       int threads)
    : impl_(std::make_unique<Impl>()) {
    if (!session.IsPluginMap(map)) {
        throw std::runtime_error("not a Kaleidra map: it has no pick to search");
    }
    impl_->pick = ReadPick(map, t);
    if (impl_->pick.useColor) {
        throw std::runtime_error(
            "the map shows its plain colour (\"use_color\" is on): no entry is picked");
    }
    if (impl_->pick.totalWeight == 0) {
        throw std::runtime_error(
            "no entry is on with a map and a weight above 0: nothing is picked");
    }
    if (layout.keys.empty()) {
        throw std::runtime_error("the layout has no keys");
    }
    impl_->layout = std::move(layout);
    impl_->mode = KeyModeOf(impl_->pick.keyMode);
    impl_->PlaceKeys(t);

    // More workers than cores search no faster, and each holds its own probing maps.
    const int cores = tbb::info::default_concurrency();
    const int workers = threads > 0 ? std::min(threads, cores) : cores;
    UnrecordedEdits unrecorded;
    for (int w = 0; w < workers; ++w) {
        impl_->workers.push_back(std::make_unique<Impl::Worker>(session, impl_->pick, impl_->layout,
                                                                impl_->pick.keyMode, t));
    }
}

// The probing maps go unrecorded too: a record would keep them alive in the undo stack.
SeedSearch::~SeedSearch() {
    UnrecordedEdits unrecorded;
    impl_.reset();
}

const KeyLayout& SeedSearch::Layout() const {
    return impl_->layout;
}

KeyMode SeedSearch::Mode() const {
    return impl_->mode;
}

double SeedSearch::RandomRate() const {
    double rate = 0;
    for (const PickEntry& e : impl_->pick.entries) {
        rate += e.chance * e.chance;
    }
    return rate;
}

std::int32_t SeedSearch::MapSeed() const {
    return impl_->pick.seed;
}

const PickReport& SeedSearch::Pick() const {
    return impl_->pick;
}

SeedScore SeedSearch::Score(std::int32_t seed) {
    UnrecordedEdits unrecorded;
    return impl_->ScoreWith(*impl_->workers.front(), seed);
}

SeedSearchResult SeedSearch::Run(SeedRange range, int top, const std::atomic<bool>* cancel,
                                 std::atomic<std::int64_t>* searched) {
    UnrecordedEdits unrecorded;
    const std::int64_t kept = std::min<std::int64_t>(std::max(top, 0), range.Count());
    for (const auto& worker : impl_->workers) {
        worker->best.clear();
        worker->best.reserve(static_cast<std::size_t>(kept));
    }
    const Impl& impl = *impl_;
    std::atomic<std::int64_t> scored{0};
    const auto stopped = [cancel] {
        return cancel != nullptr && cancel->load(std::memory_order_relaxed);
    };

    // Cancelled, the blocks not yet begun are dropped rather than each taken to find out.
    tbb::task_group_context context;
    tbb::task_arena arena(static_cast<int>(impl_->workers.size()));
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<std::int64_t>(0, range.Count(), kSeedsPerBlock),
            [&](const tbb::blocked_range<std::int64_t>& block) {
                // The arena has a slot per worker, and a slot runs one task at a time.
                const int slot = tbb::this_task_arena::current_thread_index();
                Impl::Worker& worker = *impl.workers.at(static_cast<std::size_t>(slot));
                std::int64_t done = 0;
                for (std::int64_t i = block.begin(); i != block.end() && !stopped(); ++i) {
                    const auto seed = static_cast<std::int32_t>(range.from + i);
                    KeepBest(worker.best, impl.ScoreWith(worker, seed), static_cast<int>(kept));
                    ++done;
                }
                scored += done;
                if (searched != nullptr) {
                    *searched += done;
                }
                if (stopped()) {
                    context.cancel_group_execution();
                }
            },
            tbb::simple_partitioner(), context);
    });

    SeedSearchResult result;
    result.searched = scored.load();
    for (const auto& worker : impl_->workers) {
        for (const SeedScore& score : worker->best) {
            KeepBest(result.best, score, static_cast<int>(kept));
        }
    }
    result.cancelled = result.searched < range.Count();
    return result;
}
