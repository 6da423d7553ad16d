// kaleidra seeds as a user meets it: its best seed checked against an independent count over
// kaleidra eval's picks, its table, and bad input refused with a message naming it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/support/cli_test_support.h"

namespace {

// Three entries of distinct reds and no variation, so the colour eval gives names the entry.
MultiMapScene ThreeReds(int rndBy, int seed = 12345) {
    MultiMapScene scene;
    scene.entries = {{"A", {0.9f, 0.1f, 0.1f}, {0, 0, 0}, true, 2},
                     {"B", {0.5f, 0.1f, 0.1f}, {0, 0, 0}, true, 1},
                     {"C", {0.1f, 0.1f, 0.1f}, {0, 0, 0}, true, 1}};
    scene.rndBy = rndBy;
    scene.seed = seed;
    scene.rndGamma = scene.rndHue = scene.rndSat = 0.0f;
    return scene;
}

// A floor as the test sees it, built with its own simple code: keys row by row, and the pairs
// of cells (indices) that touch.
struct Floor {
    std::vector<std::vector<int>> rows;  // keys
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (const auto& row : rows) {
            keys.insert(keys.end(), row.begin(), row.end());
        }
        return keys;
    }
};

// Cells touch left-right and up-down where both rows reach.
Floor GridFloor(const std::vector<std::vector<int>>& rows) {
    Floor floor{rows, {}};
    std::size_t start = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t next = start + rows[r].size();
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c + 1 < rows[r].size()) {
                floor.pairs.emplace_back(start + c, start + c + 1);
            }
            if (r + 1 < rows.size() && c < rows[r + 1].size()) {
                floor.pairs.emplace_back(start + c, next + c);
            }
        }
        start = next;
    }
    return floor;
}

std::vector<std::vector<int>> Numbered(int cols, int rows) {
    std::vector<std::vector<int>> keys(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            keys[static_cast<std::size_t>(r)].push_back(r * cols + c + 1);
        }
    }
    return keys;
}

// Running bond as the preview draws it: row r starts (r mod 3) thirds of a board to the left;
// boards of neighbouring rows touch where their spans overlap.
Floor PlanksFloor(int cols, int rows) {
    Floor floor{Numbered(cols, rows), {}};
    auto index = [cols](int r, int c) { return static_cast<std::size_t>(r * cols + c); };
    auto left = [](int r, int c) { return c - (r % 3) / 3.0; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols) {
                floor.pairs.emplace_back(index(r, c), index(r, c + 1));
            }
            for (int d = 0; r + 1 < rows && d < cols; ++d) {
                const double overlap = std::min(left(r, c), left(r + 1, d)) + 1.0 -
                                       std::max(left(r, c), left(r + 1, d));
                if (overlap > 1e-9) {
                    floor.pairs.emplace_back(index(r, c), index(r + 1, d));
                }
            }
        }
    }
    return floor;
}

class CliSeedsTest : public ::testing::Test {
protected:
    std::string WriteScene(const MultiMapScene& scene, const std::string& name = "scene.json") {
        const std::string path = folder.File(name);
        WriteText(path, scene.Text());
        return path;
    }

    // The red channel kaleidra eval gives each key of the floor, keyed as rndBy reads keys.
    std::vector<float> EvalReds(const std::string& scene, int rndBy, const Floor& floor) {
        const char* field = rndBy == 0 ? "mtlNum" : rndBy == 1 ? "node" : "uvw99";
        std::string input;
        for (const int key : floor.Keys()) {
            input += "{\"" + std::string(field) + "\":" + std::to_string(key) + "}\n";
        }
        const ToolRun eval = RunTool(folder, "eval '" + scene + "' --map Tiles", input);
        EXPECT_EQ(eval.exitCode, 0) << eval.err;
        std::vector<float> reds;
        for (const std::string& line : Lines(eval.out)) {
            reds.push_back(nlohmann::json::parse(line).at("color").at(0).get<float>());
        }
        return reds;
    }

    static std::int64_t Repeats(const Floor& floor, const std::vector<float>& reds) {
        std::int64_t repeats = 0;
        for (const auto& [a, b] : floor.pairs) {
            repeats += reds.at(a) == reds.at(b) ? 1 : 0;
        }
        return repeats;
    }

    TempFolder folder;
};

// The check: for the best seed `seeds` reports, and for the map's own seed, counting
// neighbour repeats over eval's picks for the same keys and seed gives the reported numbers.
TEST_F(CliSeedsTest, ReportedRatesMatchACountOverEvalsPicks) {
    const std::string keyFile = folder.File("floor.txt");
    WriteText(keyFile, "5 9 14 2\n7 7 30\n\n11 3 8 1 6\n");
    struct Case {
        const char* what;
        int rndBy;
        std::string arguments;
        Floor floor;
    };
    const Case cases[] = {
        {"grid 7x5, tiles", 2, "--layout grid --size 7x5", GridFloor(Numbered(7, 5))},
        {"planks 6x4, tiles", 2, "--layout planks --size 6x4", PlanksFloor(6, 4)},
        {"planks 5x7, material IDs", 0, "--size 5x7", PlanksFloor(5, 7)},
        {"grid 4x4, objects", 1, "--layout grid --size 4x4", GridFloor(Numbered(4, 4))},
        {"key file, tiles", 2, "--keys '" + keyFile + "'",
         GridFloor({{5, 9, 14, 2}, {7, 7, 30}, {11, 3, 8, 1, 6}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run =
            RunTool(folder, "seeds '" + WriteScene(ThreeReds(c.rndBy)) +
                                "' --map Tiles --seeds -200..299 --top 3 --json " + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out);
        ASSERT_EQ(report.at("neighbourPairs").get<std::size_t>(), c.floor.pairs.size());
        ASSERT_EQ(report.at("elements").get<std::size_t>(), c.floor.Keys().size());
        EXPECT_EQ(report.at("searched"), 500);
        const auto total = static_cast<double>(c.floor.pairs.size());
        for (const nlohmann::json& score : {report.at("best").at(0), report.at("mapSeed")}) {
            const int seed = score.at("seed");
            const std::string scene =
                WriteScene(ThreeReds(c.rndBy, seed), "seed" + std::to_string(seed) + ".json");
            const std::int64_t repeats = Repeats(c.floor, EvalReds(scene, c.rndBy, c.floor));
            EXPECT_EQ(score.at("repeatPairs").get<std::int64_t>(), repeats) << "seed " << seed;
            EXPECT_DOUBLE_EQ(score.at("repeatRate").get<double>(),
                             static_cast<double>(repeats) / total);
        }
        EXPECT_EQ(report.at("mapSeed").at("seed"), 12345);
        EXPECT_LE(report.at("best").at(0).at("repeatPairs"),
                  report.at("mapSeed").at("repeatPairs"));
    }
}

// Without a layout the search runs on planks 32x32; the table shows the header, the map's own
// seed and the best seeds, best first.
TEST_F(CliSeedsTest, PrintsTheHeaderAndTheBestSeedsOfTheDefaultLayout) {
    const ToolRun run = RunTool(folder, "seeds '" + WriteScene(ThreeReds(2)) +
                                            "' --map Tiles --seeds 0..199 --top 4 --threads 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("layout planks 32x32: 1024 elements, 2945 neighbour pairs, keys as "
                           "tile numbers in channel 99 (tile mode)"),
              std::string::npos)
        << run.out;
    // Chances 16384, 8192 and 8192 of 32768: 1/4 + 1/16 + 1/16.
    EXPECT_NE(run.out.find("random repeat rate 0.375000"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("seeds 0..199: 200 searched, best 4"), std::string::npos);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(run.out)) {
        std::istringstream in(line);
        std::string label;
        in >> label;
        if (label == "map" || (label.size() > 1 && label[0] == '#')) {
            rows.emplace_back();
            for (std::string field; in >> field;) {
                rows.back().push_back(field);
            }
        }
    }
    ASSERT_EQ(rows.size(), 5u) << run.out;
    EXPECT_EQ(rows[0].at(1), "12345");
    for (std::size_t i = 2; i < rows.size(); ++i) {
        EXPECT_LE(std::stoi(rows[i - 1].at(2)), std::stoi(rows[i].at(2))) << run.out;
    }
    const ToolRun help = RunTool(folder, "seeds --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("planks 32x32 unless given"), std::string::npos) << help.out;
}

TEST_F(CliSeedsTest, RefusesBadInputNamingIt) {
    const std::string scene = WriteScene(WorkedExampleScene());
    MultiMapScene off = ThreeReds(2);
    for (SolidEntry& e : off.entries) {
        e.on = false;
    }
    const std::string nothing = WriteScene(off, "off.json");
    std::string coloured = ThreeReds(2).Text();
    coloured.replace(coloured.find("\"rnd_by\""), 0, "\"use_color\":true,");
    const std::string colour = folder.File("colour.json");
    WriteText(colour, coloured);
    const std::string badKeys = folder.File("bad.txt");
    WriteText(badKeys, "1 2\nx 4\n");
    const std::string farKeys = folder.File("far.txt");
    WriteText(farKeys, "1 20000000\n");
    const std::string tiles = WriteScene(ThreeReds(2), "tiles.json");
    const std::string seeds = "seeds '" + scene + "' --map Tiles ";
    const std::pair<std::string, std::string> cases[] = {
        {seeds + "--keys '" + folder.File("absent.txt") + "'",
         folder.File("absent.txt") + ": cannot read the key file"},
        {seeds + "--keys '" + badKeys + "'",
         badKeys + ": line 2, cell 1: \"x\" is not a 32-bit integer key"},
        {"seeds '" + tiles + "' --map Tiles --keys '" + farKeys + "'",
         "key 20000000 (element 2) is beyond 16777216"},
        {"seeds '" + scene + "' --map Floor", "no map named \"Floor\" in the scene"},
        {"seeds '" + scene + "' --map A", "map \"A\" is not a Kaleidra map"},
        {"seeds '" + nothing + "' --map Tiles", "nothing is picked"},
        {"seeds '" + colour + "' --map Tiles", "\"use_color\" is on"},
        {"seeds '" + folder.File("absent.json") + "' --map Tiles", folder.File("absent.json")},
    };
    for (const auto& [arguments, message] : cases) {
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << arguments;
    }
    // Usage errors, CLI11's or in the values of --seeds and --size: exit 2.
    const std::pair<std::string, std::string> usage[] = {
        {seeds + "--seeds 5..1", "kaleidra seeds: --seeds \"5..1\": FROM is above TO"},
        {seeds + "--seeds 1..x", "--seeds \"1..x\": expected FROM..TO with two 32-bit integers"},
        {seeds + "--size 32", "--size \"32\": expected COLSxROWS"},
        {seeds + "--size 0x4", "--size \"0x4\": each side must be 1 to 4096"},
        {seeds + "--size 2000x2000", "at most 1048576 elements in all"},
        {seeds + "--keys '" + badKeys + "' --size 4x4", "excludes"},
        {seeds + "--layout stripes", "stripes"},
        {seeds + "--top 0", "--top"},
        {seeds + "--threads -1", "--threads"},
        {"seeds '" + scene + "'", "--map"},
    };
    for (const auto& [arguments, message] : usage) {
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

// A key file's cell is shown in a message as scripts show text: control characters as their
// codes (none reaches the terminal raw), cut after 1,000 characters; a byte-order mark that
// opens the file is no part of its first key.
TEST_F(CliSeedsTest, QuotesKeyFileCellsAndAcceptsAByteOrderMark) {
    const std::string scene = WriteScene(ThreeReds(2));
    const std::string seeds = "seeds '" + scene + "' --map Tiles --seeds 0..9 --keys ";
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } refused[] = {
        {"escape sequence", "1 2\n3 \x1B[31mred\n", "line 2, cell 2: \"U+001B[31mred\" is not"},
        {"NUL inside a cell", std::string("7 a\0b 9\n", 8), "cell 2: \"aU+0000b\" is not"},
        {"C1 control and a right-to-left override", "4 x\xC2\x9B\xE2\x80\xAEz\n",
         "\"xU+009BU+202Ez\" is not"},
        {"byte that is no UTF-8", "5 \xFFq\n", "\"U+FFFDq\" is not"},
        {"byte-order mark after the start",
         "1 \xEF\xBB\xBF"
         "2\n",
         "cell 2: \"U+FEFF2\" is not"},
        {"byte-order mark twice",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "1\n",
         "cell 1: \"U+FEFF1\" is not"},
        {"long cell", "1 " + std::string(5'000'000, 'y') + "\n",
         "cell 2: \"" + std::string(1000, 'y') + "\"... is not"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const std::string keys = folder.File("keys.txt");
        WriteText(keys, c.text);
        const ToolRun run = RunTool(folder, seeds + "'" + keys + "'");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_LT(run.err.size(), 1500u);
        for (const char ch : run.err) {
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << run.err;
        }
    }
    const std::string keys = folder.File("bom.txt");
    WriteText(keys,
              "\xEF\xBB\xBF"
              "5 9\n7 7\n");
    const ToolRun run = RunTool(folder, seeds + "'" + keys + "' --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).at("elements"), 4);
}

// The JSON report stays JSON whatever the layout's name holds: a control character escaped,
// UTF-8 kept, a byte that is no UTF-8 replaced.
TEST_F(CliSeedsTest, JsonReportEscapesTheLayoutsName) {
    const std::string keys = folder.File("k\x01\xC3\xA9\xFF.txt");
    WriteText(keys, "5 9\n7 7\n");
    const ToolRun run = RunTool(folder, "seeds '" + WriteScene(ThreeReds(2)) +
                                            "' --map Tiles --keys '" + keys + "' --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("k\\u0001\xC3\xA9\xEF\xBF\xBD.txt"), std::string::npos) << run.out;
    const std::string layout = nlohmann::json::parse(run.out).at("layout").get<std::string>();
    EXPECT_NE(layout.find("k\x01\xC3\xA9\xEF\xBF\xBD.txt"), std::string::npos) << layout;
}

// More threads than cores run on the cores: the search neither builds a worker per thread asked
// for nor lets the thread library warn about it.
TEST_F(CliSeedsTest, RunsMoreThreadsThanCoresOnTheCores) {
    const std::string seeds =
        "seeds '" + WriteScene(ThreeReds(2)) + "' --map Tiles --seeds 0..99 --json";
    const ToolRun many = RunTool(folder, seeds + " --threads 1024");
    ASSERT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(many.err, "");
    EXPECT_EQ(many.out, RunTool(folder, seeds).out);
}

}  // namespace
