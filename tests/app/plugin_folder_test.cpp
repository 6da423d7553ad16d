// The session loads every plug-in file of its plug-in folder, as the host scans its plug-in
// folders: the main file first, the others by name; a file that cannot be used is a warning,
// the main one failing an error; a class offered twice stays with the first; scenes whose
// plug-in is present load and round-trip, and without it load with the object missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/SceneFile.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/plugin_folder.h"

namespace {

class PluginFolderTest : public ::testing::Test {
protected:
    std::string Kaleidra(const std::string& name = "Kaleidra.dlt") const {
        return files.Copy(PluginPath(2025), name);
    }
    std::string TileTest(const std::string& name = "TileTest.dlt") const {
        return files.Copy(TILE_TEST_PLUGIN, name);
    }

    static std::vector<std::string> Paths(const HostSession& session) {
        std::vector<std::string> paths;
        for (const auto& plugin : session.Plugins().Plugins()) {
            paths.push_back(plugin->Path());
        }
        return paths;
    }

    PluginFolderFiles files;
};

TEST_F(PluginFolderTest, EveryPlugInFileOfTheFolderLoadsWithItsClasses) {
    const std::string main = Kaleidra();
    const std::string tile = TileTest();
    const std::string broken = files.Broken("Broken.dlt");
    files.Broken("notes.txt");  // not a plug-in file name: never opened

    HostSession session(main);
    EXPECT_EQ(Paths(session), (std::vector<std::string>{main, tile}));
    EXPECT_EQ(&session.Plugin(), session.Plugins().Plugins().front().get());
    ASSERT_EQ(session.Plugins().Warnings().size(), 1u);
    EXPECT_EQ(session.Plugins().Warnings()[0].rfind(broken + ": cannot be loaded: ", 0), 0u)
        << session.Plugins().Warnings()[0];

    const ClassEntry* tileClass = session.Classes().Find(TEXMAP_CLASS_ID, TILE_TEST_CLASS_ID);
    ASSERT_NE(tileClass, nullptr);
    EXPECT_STREQ(tileClass->desc->ClassName(), L"Tile Test");
    EXPECT_EQ(session.Plugins().Offering(tileClass->desc), session.Plugins().Plugins()[1].get());

    Texmap* multi = session.NewMultiMap();
    Texmap* tileMap = session.NewMap(TILE_TEST_CLASS_ID);
    EXPECT_TRUE(session.IsPluginMap(*multi));
    EXPECT_FALSE(session.IsPluginMap(*tileMap));
    EXPECT_TRUE(tileMap->ClassID() == TILE_TEST_CLASS_ID);
    multi->DeleteThis();
    tileMap->DeleteThis();
    EXPECT_THROW(session.NewMap(Class_ID(1, 2)), std::runtime_error);
}

// The main file stays the one whose classes count: a class the main file offers stays its own
// even when another file sorts before it and offers the same identity.
TEST_F(PluginFolderTest, AClassOfferedTwiceStaysWithTheFirstLoadedAndTheSecondIsReported) {
    const std::string main = Kaleidra("Main.dlt");
    const std::string early = Kaleidra("Aardvark.dlt");
    const std::string tile = TileTest();
    HostSession session(main);
    EXPECT_EQ(Paths(session), (std::vector<std::string>{main, early, tile}));
    const ClassEntry* multi = session.Classes().Find(TEXMAP_CLASS_ID, KALEIDRA_MULTIMAP_CLASS_ID);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(session.Plugins().Offering(multi->desc), &session.Plugin());
    EXPECT_EQ(session.Plugins().Warnings(),
              (std::vector<std::string>{
                  early +
                  ": class \"Kaleidra\" (super class 0x00000C10, class 0x55C6D763 0xC637BB2E) is "
                  "already offered by " +
                  main + "; that one is kept and this one is not used"}));
}

TEST_F(PluginFolderTest, FilesThatCannotBeUsedAreSkippedWithTheirReasonUnlessTheMainOne) {
    const std::string main = Kaleidra();
    const std::string tile = TileTest("Zebra.dlt");
    const std::string text = files.Broken("A-text.dlt");
    const std::string library = files.Copy(NOT_A_PLUGIN, "B-library.dlt");
    const std::string older = files.Copy(PluginPath(2024), "C-older.dlt");
    std::filesystem::create_directory(files.File("D-folder.dlt"));
    // Another name of the main file is the main file: not loaded twice, not reported.
    std::filesystem::create_symlink(main, files.File("E-alias.dlt"));

    HostSession session(main);
    EXPECT_EQ(Paths(session), (std::vector<std::string>{main, tile}));
    const std::vector<std::string>& warnings = session.Plugins().Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].rfind(text + ": cannot be loaded: ", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1],
              library + ": not a plug-in: it does not export DllMain; the plug-in is skipped");
    EXPECT_EQ(warnings[2], older +
                               ": built for host version 2024 (0x65904000); this host is version "
                               "2025 (0x69784200); the plug-in is skipped");

    // The main file failing stays an error, however many files beside it would load.
    for (const std::string& failing : {text, files.File("Absent.dlt")}) {
        SCOPED_TRACE(failing);
        try {
            HostSession without(failing);
            ADD_FAILURE() << "a session started without its main plug-in";
        } catch (const PluginLoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(failing + ": cannot be loaded: ", 0), 0u)
                << e.what();
        }
    }
}

// A Kaleidra map whose first sub-map is a Tile Test map (colour and scale away from their
// defaults) and whose second is a solid colour.
std::unique_ptr<Scene> TileScene(HostSession& session) {
    auto scene = std::make_unique<Scene>();
    Texmap* multi = session.NewMultiMap();
    multi->SetName(_M("Tiles"));
    scene->AddRoot(_M("Tiles"), multi);
    Texmap* tile = session.NewMap(TILE_TEST_CLASS_ID);
    tile->SetName(_M("Detail"));
    IParamBlock2* block = tile->GetParamBlock(0);
    block->SetValue(ParamByName(*block, _M("color")), 0, Color(0.25f, 0.5f, 0.75f));
    block->SetValue(ParamByName(*block, _M("scale")), 0, 2.0f);
    IParamBlock2* params = multi->GetParamBlock(0);
    const ParamID submaps = ParamByName(*params, _M("submaps"));
    params->SetCount(submaps, 2);
    params->SetValue(submaps, 0, tile, 0);
    params->SetValue(submaps, 0, new SolidColorMap(AColor(0.1f, 0.2f, 0.3f, 1.0f)), 1);
    return scene;
}

TEST_F(PluginFolderTest, ASceneUsingTheSecondPlugInsClassRoundTrips) {
    const std::string scenePath = files.File("tiles.json");
    const std::string again = files.File("again.json");
    TileTest();
    {
        HostSession session(Kaleidra());
        const std::unique_ptr<Scene> made = TileScene(session);
        EXPECT_TRUE(SaveScene(scenePath, *made, session.Classes()).empty());
    }
    HostSession session(files.File("Kaleidra.dlt"));
    const std::unique_ptr<Scene> loaded = session.OpenScene(scenePath);
    EXPECT_TRUE(loaded->LoadWarnings().empty());
    EXPECT_TRUE(loaded->MissingObjects().empty());
    Texmap* multi = session.FindMap(*loaded, L"Tiles");
    IParamBlock2* params = multi->GetParamBlock(0);
    Texmap* tile = params->GetTexmap(ParamByName(*params, _M("submaps")), 0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->ClassID() == TILE_TEST_CLASS_ID);
    IParamBlock2* tileParams = tile->GetParamBlock(0);
    EXPECT_EQ(tileParams->GetColor(ParamByName(*tileParams, _M("color"))),
              Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(tileParams->GetFloat(ParamByName(*tileParams, _M("scale"))), 2.0f);
    EXPECT_TRUE(SaveScene(again, *loaded, session.Classes()).empty());
    EXPECT_EQ(ReadText(again), ReadText(scenePath));
}

TEST_F(PluginFolderTest, WithoutTheSecondPlugInTheSceneLoadsWithItsObjectMissing) {
    const std::string scenePath = files.File("tiles.json");
    {
        TileTest();
        HostSession both(Kaleidra());
        const std::unique_ptr<Scene> made = TileScene(both);
        SaveScene(scenePath, *made, both.Classes());
    }
    std::filesystem::remove(files.File("TileTest.dlt"));

    HostSession session(files.File("Kaleidra.dlt"));
    EXPECT_EQ(session.Classes().Find(TEXMAP_CLASS_ID, TILE_TEST_CLASS_ID), nullptr);
    const std::unique_ptr<Scene> scene = session.OpenScene(scenePath);
    ASSERT_EQ(scene->LoadWarnings().size(), 1u);
    EXPECT_EQ(scene->LoadWarnings()[0],
              scenePath +
                  ": objects[1] (class \"Tile Test\" (super class 0x00000C10, class 0x71E57E57 "
                  "0x2B0C4A19)): no loaded plug-in offers this class; the object \"Detail\" is "
                  "missing and its place is left empty (referenced from "
                  "objects[0].blocks.params.submaps[0])");
    Texmap* multi = session.FindMap(*scene, L"Tiles");
    IParamBlock2* params = multi->GetParamBlock(0);
    const ParamID submaps = ParamByName(*params, _M("submaps"));
    ASSERT_EQ(params->Count(submaps), 2);
    EXPECT_EQ(params->GetTexmap(submaps, 0, 0), nullptr);
    auto* solid = dynamic_cast<SolidColorMap*>(params->GetTexmap(submaps, 0, 1));
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetColor(), AColor(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_THROW(SaveScene(scenePath, *scene, session.Classes()), SceneError);
}

}  // namespace
