// The editor window as the editor's tests open it: the example scene copied to a folder of the
// test's own, a small preview, and helpers that wait for the preview and drive the rollout.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "hold.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/app/qt/editor/PreviewRenderer.h"
#include "host/app/render/RenderScope.h"
#include "host/app/session/MapParams.h"
#include "host/app/session/SceneMaps.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/rollout_input.h"
#include "tests/support/scene_test_files.h"

// Small previews keep the tests quick; the size is the window's to choose.
constexpr int kSide = 64;

inline std::filesystem::path ExamplesDir() {
    return std::filesystem::path(KALEIDRA_EXAMPLES_DIR);
}

// One session for the whole program: the plug-in is loaded once, as the command does.
inline HostSession& Session() {
    static HostSession session(PluginPath(2025));
    return session;
}

// Renders map as it is now, as `kaleidra render` does with the preview's settings. A copy is
// rendered, made with undo recording off: an update pushes the map's settings into its
// sub-maps, which would count as an edit of the window's map.
inline FloatImage RenderDirectly(Texmap& map, const RenderSettings& settings) {
    theHold.Suspend();
    RemapDir& remap = NewRemapDir();
    auto* copy = static_cast<Texmap*>(remap.CloneRef(&map));
    remap.DeleteThis();
    FloatImage image;
    {
        RenderScope scope(*copy, ReachableMaps({copy}), settings.time);
        image = RenderMap(scope, settings);
    }
    copy->DeleteThis();
    theHold.Resume();
    return image;
}

class EditorTest : public ::testing::Test {
public:  // the table of edits below drives the window through these
    void SetUp() override {
        // The example scene beside its textures, in a folder the test may write to.
        std::filesystem::copy(ExamplesDir() / "scene", folder.path / "scene",
                              std::filesystem::copy_options::recursive);
        scenePath = (folder.path / "scene" / "floor.json").string();
        GetCOREInterface()->SetAnimateMode(FALSE);
        OpenWindow(scenePath);
    }
    void TearDown() override {
        if (window) {
            window->askToSaveChanges = [] { return QMessageBox::Discard; };
        }
        window.reset();
        GetCOREInterface()->SetAnimateMode(FALSE);
    }

    static EditorOptions SmallPreview() {
        EditorOptions options;
        options.width = kSide;
        options.height = kSide;
        return options;
    }
    void OpenWindow(const std::string& path) { OpenWindow(path, SmallPreview()); }
    // mapName empty: the map the editor opens by default.
    void OpenWindow(const std::string& path, const EditorOptions& options,
                    const std::string& mapName = "") {
        window = OpenEditorWindow(
            Session(), std::make_unique<EditorDocument>(Session(), path, mapName), options);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WaitForPreview();
    }

    void WaitForPreview() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (window->PreviewPending() && std::chrono::steady_clock::now() < deadline) {
            QTest::qWait(5);
        }
        ASSERT_FALSE(window->PreviewPending()) << "the preview never arrived";
    }

    IParamBlock2& Block() { return MainBlock(window->Document().Map()); }
    int Param(const MCHAR* name) {
        IParamBlock2& block = Block();
        return block.GetInt(ParamByName(block, name));
    }
    template <typename T>
    T* Control(int id) {
        return RolloutControl<T>(window->Rollout(), id);
    }
    void TypeInto(int editId, const QString& text) {
        TypeIntoControl(window->Rollout(), editId, text);
        WaitForPreview();
    }
    // Each of these lets the window handle what the edit set off (title, menu, preview).
    void Click(int id) {
        QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
        WaitForPreview();
    }
    void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window.get(), key, modifiers);
        WaitForPreview();
    }
    // The title as the window system shows it, the change mark in place of "[*]".
    QString ShownTitle() const { return window->windowHandle()->title(); }
    bool TitleMarked() const {
        const QString name = QString::fromStdString(window->Document().DisplayName());
        return ShownTitle().startsWith(name + QStringLiteral("*")) && window->isWindowModified();
    }
    // The preview on show is a render of the map exactly as it is now.
    void ExpectPreviewOfCurrentMap() {
        WaitForPreview();
        const FloatImage expected =
            RenderDirectly(window->Document().Map(), window->PreviewSettings());
        EXPECT_TRUE(window->Preview().ShownImage().rgba == expected.rgba)
            << "the preview shows another state of the map";
    }

    TempFolder folder;
    std::string scenePath;
    std::unique_ptr<EditorWindow> window;
};
