// Workers of the seed search each set the seed on their own probing map, update it and evaluate
// it, while the interface thread goes on editing, undoing and animating the scene. Nothing the
// workers do may touch what another thread uses: this runs under ThreadSanitizer, with plain
// threads whose hand-offs the sanitizer sees.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "animtbl.h"
#include "hold.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/app/stats/ProbingMap.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/Scene.h"
#include "standin/InterfaceThread.h"
#include "standin/ParamMapLink.h"
#include "tests/support/LoadedPluginFixture.h"

namespace {

constexpr int kSeeds = 300;
constexpr int kKeys = 64;

// An open rollout as the window system has one: it redraws and consumes every request.
class OpenRollout : public ParamMapLink {
public:
    OpenRollout() { SetParamMapLink(this); }
    ~OpenRollout() override { SetParamMapLink(nullptr); }
    OpenRollout(const OpenRollout&) = delete;
    OpenRollout& operator=(const OpenRollout&) = delete;
    void UserDlgProcSet(ParamBlockDesc2*, ParamMap2UserDlgProc*) override {}
    void UIInvalidated(ParamBlockDesc2* desc) override {
        desc->ClearUIInvalidations();
        ++redraws;
    }
    int redraws = 0;
};

// The picks of keys 1..kKeys as tiles under seed, in order.
void PickAll(ProbingMap& probing, std::int32_t seed, int* out) {
    probing.SetSeed(seed);
    SampleKeys sample;
    for (int key = 1; key <= kKeys; ++key) {
        sample.uvw99 = Point3(0.0f, 0.0f, static_cast<float>(key));
        out[key - 1] = probing.Pick(sample);
    }
}

TEST(ProbingMapThreads, WorkersOwnTheirMapsWhileTheInterfaceThreadEdits) {
    ASSERT_TRUE(OnInterfaceThread());
    HostSession session(PluginPath(2025));
    OpenRollout rollout;
    Scene scene;
    Texmap* shown = session.NewMultiMap();
    scene.AddRoot(_M("Shown"), shown);
    IParamBlock2& block = MainBlock(*shown);
    for (int i = 0; i < 3; ++i) {
        Texmap* sub = new SolidColorMap(AColor(0.3f * static_cast<float>(i), 0, 0, 1));
        block.Append(ParamByName(block, _M("submaps")), 1, &sub);
    }
    const PickReport pick = ReadPick(*shown, 0);

    std::vector<int> expected(static_cast<std::size_t>(kSeeds * kKeys));
    {
        ProbingMap reference(session, pick, 2, 0);
        for (int seed = 0; seed < kSeeds; ++seed) {
            PickAll(reference, seed, &expected[static_cast<std::size_t>(seed * kKeys)]);
        }
    }

    constexpr int kWorkers = 2;
    std::vector<std::unique_ptr<ProbingMap>> maps;
    for (int w = 0; w < kWorkers; ++w) {
        maps.push_back(std::make_unique<ProbingMap>(session, pick, 2, 0));
    }
    std::vector<int> got(expected.size(), -1);
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int seed = w; seed < kSeeds; seed += kWorkers) {
                PickAll(*maps[static_cast<std::size_t>(w)], seed,
                        &got[static_cast<std::size_t>(seed * kKeys)]);
            }
            --running;
        });
    }
    // Meanwhile the interface thread edits its own map as a user would: undo steps, animate
    // mode, redraws switched off by the map's frame update, rollout redraw requests.
    const ParamID seed = ParamByName(block, _M("seed"));
    int edits = 0;
    while (running.load() > 0 || edits < 50) {
        theHold.Begin();
        AnimateOn();
        block.SetValue(seed, 160 * (edits % 5), 1000 + edits);
        AnimateOff();
        theHold.Accept(_M("Seed"));
        Interval valid = FOREVER;
        shown->Update(0, valid);
        if (edits % 3 == 0) {
            theHold.Undo();
        }
        ++edits;
    }
    for (std::thread& t : workers) {
        t.join();
    }
    maps.clear();
    theHold.ClearUndoStack();
    EXPECT_EQ(got, expected);
    EXPECT_GE(rollout.redraws, 50) << "the interface thread's edits ask for redraws";
}

}  // namespace
