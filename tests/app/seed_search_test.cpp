// The seed search without the command line: key layouts (planks, grid, key files, previews),
// the search through maps of the loaded plug-in, its order, threads, cancel and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "hold.h"
#include "host/app/seeds/SeedScoring.h"
#include "host/app/seeds/SeedSearch.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/Scene.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/scene_test_files.h"

namespace {

using Pairs = std::set<std::pair<std::int32_t, std::int32_t>>;

// The neighbours as pairs of keys, smaller first.
Pairs KeyPairs(const KeyLayout& layout) {
    Pairs pairs;
    for (const auto& [a, b] : layout.neighbours) {
        const std::int32_t ka = layout.keys[static_cast<std::size_t>(a)];
        const std::int32_t kb = layout.keys[static_cast<std::size_t>(b)];
        pairs.emplace(std::min(ka, kb), std::max(ka, kb));
    }
    return pairs;
}

// The rows as lists of keys.
std::vector<std::vector<std::int32_t>> KeyRows(const KeyLayout& layout) {
    std::vector<std::vector<std::int32_t>> rows;
    for (const auto& row : layout.rows) {
        rows.emplace_back();
        for (const std::int32_t element : row) {
            rows.back().push_back(layout.keys[static_cast<std::size_t>(element)]);
        }
    }
    return rows;
}

// ---- Layouts ----

struct LayoutCase {
    const char* what;
    KeyLayout layout;
    std::vector<std::int32_t> keys;
    Pairs pairs;
    std::vector<std::vector<std::int32_t>> rows;
};

TEST(SeedLayouts, NumberAndConnectElementsAsTheFloorDoes) {
    TempFolder folder;
    const std::string ragged = folder.File("ragged.txt");
    // A short row, a blank line (no row), a long row: cells touch the cells of the row above
    // only where that row reaches; keys repeat as a user's tiling may number them.
    WriteText(ragged, "7 8 9\n  -3\t4\n\n5 6 7 100\n");
    const LayoutCase cases[] = {
        {"grid 3x2",
         GridKeyLayout(3, 2),
         {1, 2, 3, 4, 5, 6},
         {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}},
         {{1, 2, 3}, {4, 5, 6}}},
        // Rows shifted 0, 1/3 and 2/3 of a board: each board touches the two of the next row
        // it overlaps, the first board of a row only one when the next row starts to its right.
        {"planks 3x3",
         PlanksKeyLayout(3, 3),
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{1, 2},
          {2, 3},
          {4, 5},
          {5, 6},
          {7, 8},
          {8, 9},
          {1, 4},
          {1, 5},
          {2, 5},
          {2, 6},
          {3, 6},
          {4, 7},
          {4, 8},
          {5, 8},
          {5, 9},
          {6, 9}},
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"planks 1x4: one board a row touches the one above",
         PlanksKeyLayout(1, 4),
         {1, 2, 3, 4},
         {{1, 2}, {2, 3}, {3, 4}},
         {{1}, {2}, {3}, {4}}},
        {"ragged key file",
         ReadKeyGrid(ragged),
         {7, 8, 9, -3, 4, 5, 6, 7, 100},
         {{7, 8}, {8, 9}, {-3, 4}, {-3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 100}, {-3, 5}, {4, 6}},
         {{7, 8, 9}, {-3, 4}, {5, 6, 7, 100}}},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(c.layout.keys, c.keys) << c.what;
        EXPECT_EQ(KeyPairs(c.layout), c.pairs) << c.what;
        EXPECT_EQ(c.layout.neighbours.size(), c.pairs.size()) << c.what << ": a pair twice";
        EXPECT_EQ(KeyRows(c.layout), c.rows) << c.what;
    }
}

TEST(SeedLayouts, RefuseABadKeyFileNamingItAndTheCell) {
    TempFolder folder;
    const std::string bad = folder.File("bad.txt");
    WriteText(bad, "1 2 3\n4 five 6\n");
    const std::string big = folder.File("big.txt");
    WriteText(big, "1 2147483648\n");
    const std::string blank = folder.File("blank.txt");
    WriteText(blank, "\n  \n");
    const std::pair<std::string, std::string> cases[] = {
        {bad, bad + ": line 2, cell 2: \"five\" is not a 32-bit integer key"},
        {big, big + ": line 1, cell 2: \"2147483648\" is not a 32-bit integer key"},
        {blank, blank + ": holds no keys"},
        {folder.File("absent.txt"), folder.File("absent.txt") + ": cannot read the key file"},
        {folder.path.string(), folder.path.string() + ": not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        try {
            ReadKeyGrid(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// The planks layout numbers boards as the preview does: every pair of boards that touch in a
// preview whose rows hold 11 numbers (1200 pixels across 10 rows of 30) touch in planks 11x10,
// and the preview's rows are runs of the layout's rows (it crops boards at its edges).
TEST(SeedLayouts, PlanksMatchThePreviewsBoards) {
    const KeyLayout preview = PreviewKeyLayout(LayoutKind::Planks, 1200, 300, KeyMode::Tile);
    const KeyLayout planks = PlanksKeyLayout(11, 10);
    const Pairs all = KeyPairs(planks);
    const Pairs shown = KeyPairs(preview);
    ASSERT_GT(shown.size(), all.size() * 3 / 4);
    for (const auto& pair : shown) {
        EXPECT_TRUE(all.count(pair)) << pair.first << "-" << pair.second;
    }
    const auto rows = KeyRows(preview);
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_FALSE(rows[r].empty());
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            EXPECT_EQ(rows[r][i], rows[r][0] + static_cast<std::int32_t>(i)) << "row " << r;
            EXPECT_EQ((rows[r][i] - 1) / 11, static_cast<std::int32_t>(r));
        }
    }
}

// A grid preview whose cells fill it exactly shows the grid layout's cells and pairs; keys
// follow the mode: cell numbers as tiles and objects, material IDs two by two.
TEST(SeedLayouts, GridPreviewShowsTheGridWithTheModesKeys) {
    const KeyLayout tiles = PreviewKeyLayout(LayoutKind::Grid, 90, 60, KeyMode::Tile);
    const KeyLayout grid = GridKeyLayout(9, 6);
    EXPECT_EQ(tiles.keys, grid.keys);
    EXPECT_EQ(KeyPairs(tiles), KeyPairs(grid));
    EXPECT_EQ(KeyRows(tiles), KeyRows(grid));
    EXPECT_EQ(PreviewKeyLayout(LayoutKind::Grid, 90, 60, KeyMode::Object).keys, grid.keys);
    const KeyLayout ids = PreviewKeyLayout(LayoutKind::Grid, 90, 60, KeyMode::MaterialId);
    ASSERT_EQ(ids.keys.size(), 54u);
    EXPECT_EQ(std::vector<std::int32_t>(ids.keys.begin(), ids.keys.begin() + 4),
              (std::vector<std::int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(ids.keys[9], 3);
    EXPECT_EQ(ids.keys[10], 4);
    // Stripes: one row of eight, each touching the next.
    const KeyLayout stripes = PreviewKeyLayout(LayoutKind::Stripes, 80, 20, KeyMode::MaterialId);
    EXPECT_EQ(stripes.keys, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(stripes.neighbours.size(), 7u);
    EXPECT_EQ(KeyRows(stripes), (std::vector<std::vector<std::int32_t>>{stripes.keys}));
}

// ---- Scoring ----

TEST(SeedScoring, CountsRepeatsRunsAndShareGaps) {
    const KeyLayout grid = GridKeyLayout(3, 2);
    PickReport pick;
    pick.entries.resize(3);
    for (int i = 0; i < 3; ++i) {
        pick.entries[static_cast<std::size_t>(i)].index = i;
        pick.entries[static_cast<std::size_t>(i)].inPick = i != 2;
    }
    pick.entries[0].weightShare = 0.25;
    pick.entries[1].weightShare = 0.75;
    SeedScorer scorer(grid, pick);
    // 0 0 0      pairs: (0,0) (0,0) (1,1) (1,0) | down: (0,1) (0,1) (0,0) -> 4 of 7 repeat
    // 1 1 0      runs: 3 along the top row; entry 0 holds 4 of 6 elements
    scorer.Picks() = {0, 0, 0, 1, 1, 0};
    const SeedScore s = scorer.Score(42);
    EXPECT_EQ(s.seed, 42);
    EXPECT_EQ(s.repeatPairs, 4);
    EXPECT_DOUBLE_EQ(s.repeatRate, 4.0 / 7.0);
    EXPECT_EQ(s.longestRun, 3);
    EXPECT_DOUBLE_EQ(s.largestShareGap, 4.0 / 6.0 - 0.25);
}

TEST(SeedScoring, OrdersByRepeatsThenRunThenGapThenSeed) {
    const SeedScore a{5, 10, 0.1, 3, 0.2};
    std::vector<SeedScore> best;
    const std::vector<SeedScore> scores = {
        {9, 11, 0.11, 1, 0.0}, {8, 10, 0.1, 4, 0.0}, {7, 10, 0.1, 3, 0.3}, {4, 10, 0.1, 3, 0.2}, a,
        {1, 12, 0.12, 1, 0.0}};
    for (const SeedScore& s : scores) {
        KeepBest(best, s, 4);
    }
    std::vector<std::int32_t> seeds;
    for (const SeedScore& s : best) {
        seeds.push_back(s.seed);
    }
    EXPECT_EQ(seeds, (std::vector<std::int32_t>{4, 5, 7, 8}));
}

// ---- The search through the loaded plug-in ----

class SeedSearchTest : public ::testing::Test {
protected:
    SeedSearchTest() : session(PluginPath(2025)) {}

    // A Kaleidra map of the scene with one solid colour per weight, keyed by rndBy.
    Texmap& AddMap(const std::vector<int>& weights, int rndBy, int seed = 12345) {
        Texmap* map = session.NewMultiMap();
        scene.AddRoot(_M("Tiles"), map);
        IParamBlock2& block = MainBlock(*map);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            Texmap* sub = new SolidColorMap(AColor(0.1f * static_cast<float>(i), 0, 0, 1));
            block.Append(ParamByName(block, _M("submaps")), 1, &sub);
        }
        Interval valid = FOREVER;
        map->Update(0, valid);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            block.SetValue(ParamByName(block, _M("probability")), 0, weights[i],
                           static_cast<int>(i));
        }
        block.SetValue(ParamByName(block, _M("rnd_by")), 0, rndBy);
        block.SetValue(ParamByName(block, _M("seed")), 0, seed);
        return *map;
    }

    HostSession session;
    Scene scene;
};

// 10^7 picks: a second or two here, some tens of seconds in the sanitizer builds. Fewer seeds
// would not do: on this layout the seeds far below the random rate are rare (none of 0..999
// gets below 0.31; 6144 gets 0.18).
constexpr std::int32_t kLastSeed = 9999;

// Three equal entries repeat a third of the time at random (Σ chance²); the best of many seeds
// on planks 32x32 repeats far less, and the result is sorted, complete and re-scores alike.
TEST_F(SeedSearchTest, FindsSeedsWellBelowTheRandomRepeatRate) {
    SeedSearch search(session, AddMap({1, 1, 1}, 2), 0, PlanksKeyLayout(32, 32), 2);
    EXPECT_EQ(search.Mode(), KeyMode::Tile);
    EXPECT_EQ(search.MapSeed(), 12345);
    const double draws[] = {10923, 10923, 10922};
    EXPECT_DOUBLE_EQ(
        search.RandomRate(),
        (draws[0] * draws[0] + draws[1] * draws[1] + draws[2] * draws[2]) / (32768.0 * 32768.0));
    const SeedSearchResult result = search.Run({0, kLastSeed}, 10);
    EXPECT_EQ(result.searched, kLastSeed + 1);
    EXPECT_FALSE(result.cancelled);
    ASSERT_EQ(result.best.size(), 10u);
    EXPECT_LT(result.best.front().repeatRate, 0.25) << "seed " << result.best.front().seed;
    EXPECT_TRUE(std::is_sorted(result.best.begin(), result.best.end(), BetterScore));
    // The map's own seed is an ordinary one: near the random rate.
    EXPECT_NEAR(search.Score(12345).repeatRate, 1.0 / 3.0, 0.05);
    const SeedScore again = search.Score(result.best.front().seed);
    EXPECT_EQ(again.repeatPairs, result.best.front().repeatPairs);
    EXPECT_EQ(again.longestRun, result.best.front().longestRun);
    EXPECT_EQ(again.largestShareGap, result.best.front().largestShareGap);
}

// Workers score seeds in whatever order they get them; the table must not show it. Each key
// mode places its keys its own way.
TEST_F(SeedSearchTest, OneAndTwoThreadsGiveTheSameTable) {
    for (const int rndBy : {0, 1, 2}) {
        Texmap& map = AddMap({3, 1, 2, 2}, rndBy);
        SeedSearch one(session, map, 0, GridKeyLayout(16, 12), 1);
        SeedSearch two(session, map, 0, GridKeyLayout(16, 12), 2);
        const SeedSearchResult a = one.Run({-300, 899}, 25);
        const SeedSearchResult b = two.Run({-300, 899}, 25);
        ASSERT_EQ(a.best.size(), 25u);
        ASSERT_EQ(b.best.size(), 25u);
        for (std::size_t i = 0; i < a.best.size(); ++i) {
            EXPECT_EQ(a.best[i].seed, b.best[i].seed) << "mode " << rndBy << " #" << i;
            EXPECT_EQ(a.best[i].repeatPairs, b.best[i].repeatPairs);
            EXPECT_EQ(a.best[i].longestRun, b.best[i].longestRun);
            EXPECT_EQ(a.best[i].largestShareGap, b.best[i].largestShareGap);
        }
        EXPECT_EQ(a.searched, 1200);
        EXPECT_EQ(b.searched, 1200);
    }
}

// Cancel stops the search soon with the best of what was scored; `searched` counts on the way.
TEST_F(SeedSearchTest, CancelStopsSoonWithWhatWasScored) {
    SeedSearch search(session, AddMap({1, 1}, 2), 0, GridKeyLayout(8, 8), 2);
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> searched{0};
    std::thread canceller([&] {
        while (searched.load() < 200) {
            std::this_thread::yield();
        }
        cancel = true;
    });
    const SeedSearchResult result = search.Run({0, 99999999}, 5, &cancel, &searched);
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_GE(result.searched, 200);
    EXPECT_LT(result.searched, 100000);
    EXPECT_EQ(result.searched, searched.load());
    EXPECT_EQ(result.best.size(), 5u);

    const std::atomic<bool> already{true};
    const SeedSearchResult none = search.Run({0, 999}, 5, &already);
    EXPECT_TRUE(none.cancelled);
    EXPECT_EQ(none.searched, 0);
    EXPECT_TRUE(none.best.empty());
}

// Seed changes of the probing maps are no edit of the user's: an open hold records nothing.
TEST_F(SeedSearchTest, RecordsNothingInAnOpenHold) {
    Texmap& map = AddMap({1, 2}, 0);
    theHold.Begin();
    {
        SeedSearch search(session, map, 0, GridKeyLayout(4, 4), 2);
        search.Run({0, 199}, 3);
        search.Score(7);
    }
    const int steps = theHold.NumUndoSteps();
    theHold.Accept(_M("search"));
    EXPECT_EQ(theHold.NumUndoSteps(), steps);
}

TEST_F(SeedSearchTest, RefusesWhatHasNoPickToSearch) {
    Texmap& offs = AddMap({0, 0}, 2);
    Texmap& colour = AddMap({1, 1}, 2);
    IParamBlock2& block = MainBlock(colour);
    block.SetValue(ParamByName(block, _M("use_color")), 0, 1);
    Texmap& tiles = AddMap({1, 1}, 2);
    Texmap& ids = AddMap({1, 1}, 0);
    SolidColorMap solid;
    KeyLayout far;
    far.keys = {1, 16777217};
    struct Case {
        const char* what;
        Texmap& map;
        KeyLayout layout;
        const char* message;
    };
    const Case cases[] = {
        {"weights 0", offs, GridKeyLayout(2, 2), "nothing is picked"},
        {"plain colour", colour, GridKeyLayout(2, 2), "\"use_color\" is on"},
        {"not the plug-in's", solid, GridKeyLayout(2, 2), "not a Kaleidra map"},
        {"no keys", tiles, KeyLayout{}, "the layout has no keys"},
        {"tile beyond a float", tiles, far, "key 16777217 (element 2) is beyond 16777216"},
    };
    for (const Case& c : cases) {
        try {
            SeedSearch search(session, c.map, 0, c.layout, 1);
            ADD_FAILURE() << c.what << " was searched";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // As a material ID that key is exact.
    EXPECT_NO_THROW(SeedSearch(session, ids, 0, far, 1));
}

TEST(SeedRanges, ParseFromToAndSayWhatIsWrong) {
    const SeedRange r = ParseSeedRange("-5..2147483647");
    EXPECT_EQ(r.from, -5);
    EXPECT_EQ(r.Count(), 2147483653LL);
    for (const char* bad : {"5..1", "1..x", "7", "0..2147483648", "..3", ""}) {
        EXPECT_THROW(ParseSeedRange(bad), std::runtime_error) << bad;
    }
}

}  // namespace
