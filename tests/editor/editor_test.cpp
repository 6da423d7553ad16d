// The editor window of `kaleidra edit`, driven with Qt's test library on real widgets: edits on
// the rollout reach the block, the title and the background preview; undo and redo go through
// the host's undo stack; saving writes a scene that loads back equal and renders the same; errors
// are shown and change nothing; the frame slider shows keyed values; an old render never shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hold.h"
#include "host/app/qt/editor/FrameBar.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/app/qt/editor/PreviewRenderer.h"
#include "host/app/qt/editor/PreviewView.h"
#include "host/app/qt/pictures/QtImage.h"
#include "host/app/render/RenderScope.h"
#include "host/app/session/MapParams.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/scene/SceneFile.h"
#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "resources/resource.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/rollout_input.h"
#include "tests/support/scene_test_files.h"

namespace {

TEST_F(EditorTest, OpensTheScenesFirstKaleidraMapWithAnUnmarkedTitleAndItsPreview) {
    EXPECT_EQ(window->Document().MapName(), "Floor tiles");
    EXPECT_EQ(ShownTitle(), QStringLiteral("floor.json — Floor tiles — Kaleidra"));
    EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QStringLiteral("12345"));
    EXPECT_FALSE(window->UndoAction().isEnabled());
    ExpectPreviewOfCurrentMap();
    EXPECT_EQ(window->PreviewPicture().Picture().size(), QSize(kSide, kSide));
}

// Each kind of control: the block changes, the title is marked, one undo step is made and the
// preview re-renders to show the new state.
TEST_F(EditorTest, EachEditChangesTheBlockMarksTheTitleAndRerendersThePreview) {
    struct Case {
        const char* what;
        std::function<void(EditorTest&)> edit;
        const MCHAR* param;
        int expected;  // -1: anything but the old value
    };
    const Case cases[] = {
        {"radio button", [](EditorTest& t) { t.Click(IDC_FILTER_SUMMED_AREA); }, _M("filtering"),
         1},
        {"typed number", [](EditorTest& t) { t.TypeInto(IDC_SEED_EDIT, QStringLiteral("4242")); },
         _M("seed"), 4242},
        {"spinner click",
         [](EditorTest& t) {
             auto* spinner = t.Control<SpinnerWidget>(IDC_SEED_SPIN);
             QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 1));
         },
         _M("seed"), -1},
        {"radio of another group", [](EditorTest& t) { t.Click(IDC_RND_OBJECT); }, _M("rnd_by"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = Param(c.param);
        const int steps = theHold.NumUndoSteps();
        const int shown = window->Preview().ShownGeneration();
        c.edit(*this);
        if (c.expected >= 0) {
            EXPECT_EQ(Param(c.param), c.expected);
        } else {
            EXPECT_NE(Param(c.param), before);
        }
        EXPECT_EQ(theHold.NumUndoSteps(), steps + 1) << "one edit, one undo step";
        WaitForPreview();
        EXPECT_GT(window->Preview().ShownGeneration(), shown) << "no new preview";
        EXPECT_TRUE(TitleMarked()) << window->windowTitle().toStdString();
        EXPECT_TRUE(window->UndoAction().isEnabled());
        ExpectPreviewOfCurrentMap();
    }
}

TEST_F(EditorTest, UndoAndRedoByKeysAndMenuRestoreValuesControlsTitleAndPreview) {
    const FloatImage original = window->Preview().ShownImage();
    TypeInto(IDC_SEED_EDIT, QStringLiteral("777"));
    Click(IDC_FILTER_NONE);
    WaitForPreview();
    ASSERT_EQ(Param(_M("seed")), 777);
    ASSERT_EQ(Param(_M("filtering")), 2);

    window->setFocus();
    PressKeys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Param(_M("filtering")), 0);
    EXPECT_EQ(Param(_M("seed")), 777);
    EXPECT_TRUE(Control<QAbstractButton>(1006)->isChecked()) << "the control follows the undo";
    EXPECT_TRUE(window->RedoAction().isEnabled());
    ExpectPreviewOfCurrentMap();

    window->UndoAction().trigger();
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QStringLiteral("12345"));
    EXPECT_FALSE(TitleMarked()) << "back at the saved state";
    EXPECT_FALSE(window->UndoAction().isEnabled());
    WaitForPreview();
    EXPECT_TRUE(window->Preview().ShownImage().rgba == original.rgba);

    PressKeys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Param(_M("seed")), 777);
    EXPECT_TRUE(TitleMarked());
    window->RedoAction().trigger();
    WaitForPreview();
    EXPECT_EQ(Param(_M("filtering")), 2);
    EXPECT_TRUE(Control<QAbstractButton>(IDC_FILTER_NONE)->isChecked());
    EXPECT_FALSE(window->RedoAction().isEnabled());
    ExpectPreviewOfCurrentMap();
}

// While a spinner is held down its hold stays open and the preview follows the drag; the
// previews' copies leave nothing in that hold: the whole drag is one undo step.
TEST_F(EditorTest, ASpinnerDragPreviewsAsItGoesAndIsOneUndoStep) {
    auto* spinner = Control<SpinnerWidget>(IDC_SEED_SPIN);
    const QPoint start(spinner->width() / 2, spinner->height() / 2);
    QTest::mousePress(spinner, Qt::LeftButton, {}, start);
    int shown = window->Preview().ShownGeneration();
    for (int dy : {-4, -12, -20}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy)),
                         spinner->mapToGlobal(QPointF(start + QPoint(0, dy))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spinner, &move);
        WaitForPreview();
        EXPECT_GT(window->Preview().ShownGeneration(), shown) << "the preview follows the drag";
        shown = window->Preview().ShownGeneration();
        ExpectPreviewOfCurrentMap();
    }
    const int dragged = Param(_M("seed"));
    EXPECT_GT(dragged, 12345);
    EXPECT_TRUE(TitleMarked()) << "marked while the spinner is still held";
    QTest::mouseRelease(spinner, Qt::LeftButton, {}, start + QPoint(0, -20));
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    // Letting go changes no value, only the undo stack: the menu follows within a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->UndoAction().isEnabled(); }, 2000));
    EXPECT_TRUE(TitleMarked());
    window->Undo();
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_FALSE(TitleMarked());
}

// Right after a number was entered its field still has the focus: the undo keys undo the
// map's edit there too, not the field's text.
TEST_F(EditorTest, UndoKeysInANumberFieldUndoTheMapsEdit) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("321"));
    QLineEdit* field = Control<QLineEdit>(IDC_SEED_EDIT);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 321);
    EXPECT_EQ(field->text(), QStringLiteral("321"));
    field->clearFocus();  // leaving the field writes nothing more
    WaitForPreview();
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
}

// Undo before Enter takes back only what was typed: the map and its undo history stay; the
// next undo then undoes the map's last edit.
TEST_F(EditorTest, UndoInANumberFieldWithTypingDropsOnlyTheTyping) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("321"));
    QLineEdit* field = Control<QLineEdit>(IDC_SEED_EDIT);
    ASSERT_TRUE(field->hasFocus());
    for (const char* typed : {"9", "4567"}) {
        SCOPED_TRACE(typed);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        ASSERT_EQ(field->text(), QStringLiteral("321") + QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        WaitForPreview();
        EXPECT_EQ(field->text(), QStringLiteral("321"));
        EXPECT_EQ(Param(_M("seed")), 321);
        EXPECT_EQ(theHold.NumUndoSteps(), 1);
        EXPECT_EQ(theHold.NumRedoSteps(), 0);
    }
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    field->clearFocus();  // the dropped typing is not entered on leaving
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_EQ(theHold.NumRedoSteps(), 1);
}

// An edit made after undoing past the save point loses the saved state for good: the title
// stays marked even when the stack is back at the saved depth.
TEST_F(EditorTest, AnEditBelowTheSavePointKeepsTheTitleMarked) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("10"));
    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(TitleMarked());
    window->Undo();
    WaitForPreview();
    EXPECT_TRUE(TitleMarked());
    TypeInto(IDC_SEED_EDIT, QStringLiteral("20"));  // depth is back to the saved one
    EXPECT_TRUE(TitleMarked());
    EXPECT_TRUE(window->Document().Modified());
}

// The session a user has: change the seed and the filtering, undo one, save. The file loads
// back with exactly those values, and its render equals the preview on show.
TEST_F(EditorTest, SavedSceneLoadsBackWithTheEditsAndRendersAsThePreview) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("2024"));
    Click(IDC_FILTER_SUMMED_AREA);
    window->Undo();
    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(TitleMarked());
    EXPECT_NE(window->statusBar()->currentMessage().indexOf(QStringLiteral("Saved")), -1);

    std::unique_ptr<Scene> saved = LoadScene(scenePath, Session().Classes());
    Texmap* map = Session().FindMap(*saved, L"Floor tiles");
    IParamBlock2& block = MainBlock(*map);
    EXPECT_EQ(block.GetInt(ParamByName(block, _M("seed"))), 2024);
    EXPECT_EQ(block.GetInt(ParamByName(block, _M("filtering"))), 0);

    const char* const layouts[] = {"planks", "grid", "stripes"};
    for (int layout : {0, 1, 2}) {
        SCOPED_TRACE(layouts[layout]);
        window->LayoutChooser().setCurrentIndex(layout);
        WaitForPreview();
        const FloatImage fromFile = RenderDirectly(*map, window->PreviewSettings());
        EXPECT_TRUE(window->Preview().ShownImage().rgba == fromFile.rgba);
        // And the command's own render of the saved file, pixel for pixel as the window shows.
        const std::string png = folder.File(std::string(layouts[layout]) + ".png");
        const std::string command = std::string("'") + KALEIDRA_TOOL + "' render '" + scenePath +
                                    "' --map 'Floor tiles' --layout " + layouts[layout] +
                                    " --size " + std::to_string(kSide) + "x" +
                                    std::to_string(kSide) + " -o '" + png + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const QImage rendered =
            QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(rendered,
                  window->PreviewPicture().Picture().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_NE(window->PreviewSettings().layout, LayoutKind::Planks);
}

// The demo has no file yet: Save asks where, and the scene written there opens again.
TEST_F(EditorTest, SavingTheDemoAsksForAFileAndWritesAScene) {
    qputenv("KALEIDRA_CACHE", QByteArray::fromStdString(folder.File("cache")));
    OpenWindow("");
    EXPECT_EQ(window->Document().Path(), "");
    EXPECT_TRUE(ShownTitle().startsWith(QStringLiteral("Demo floor — ")));
    TypeInto(IDC_SEED_EDIT, QStringLiteral("7"));
    const std::string path = folder.File("demo.json");
    QString suggested;
    window->chooseSavePath = [&](const QString& offered) {
        suggested = offered;
        return QString::fromStdString(path);
    };
    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(suggested.isEmpty());
    EXPECT_EQ(window->Document().Path(), path);
    EXPECT_FALSE(TitleMarked());
    std::unique_ptr<Scene> saved = LoadScene(path, Session().Classes());
    IParamBlock2& block = MainBlock(*Session().FindMap(*saved, L"Demo floor"));
    EXPECT_EQ(block.GetInt(ParamByName(block, _M("seed"))), 7);
    qunsetenv("KALEIDRA_CACHE");
}

TEST_F(EditorTest, SaveAsMovesTheDocumentToTheNewFile) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("99"));
    const std::string other = folder.File("scene/copy.json");
    window->chooseSavePath = [&](const QString&) { return QString::fromStdString(other); };
    ASSERT_TRUE(window->SaveAs());
    EXPECT_EQ(window->Document().Path(), other);
    EXPECT_TRUE(ShownTitle().startsWith(QStringLiteral("copy.json — ")));
    std::unique_ptr<Scene> saved = LoadScene(other, Session().Classes());
    IParamBlock2& block = MainBlock(*Session().FindMap(*saved, L"Floor tiles"));
    EXPECT_EQ(block.GetInt(ParamByName(block, _M("seed"))), 99);
    EXPECT_NE(ReadText(scenePath).find("\"seed\": 12345"), std::string::npos)
        << "the old file is left as it was";
}

// A path that cannot be written: an error in the window, no file, and the document as it was.
// A FIFO is not replaced either (held open both ways here, so that a save that wrongly wrote
// into it could not block).
TEST_F(EditorTest, SaveAsToAnUnwritablePathShowsTheErrorAndWritesNothing) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("31"));
    const std::string missingFolder = folder.File("no/such/folder/scene.json");
    const std::string aFolder = folder.File("scene");  // a folder where the file would go
    const std::string fifo = folder.File("scene/pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoHeld = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifoHeld, 0);
    for (const std::string& path : {missingFolder, aFolder, fifo}) {
        SCOPED_TRACE(path);
        const auto before = std::filesystem::directory_entry(aFolder).last_write_time();
        window->chooseSavePath = [&](const QString&) { return QString::fromStdString(path); };
        EXPECT_FALSE(window->SaveAs());
        EXPECT_TRUE(window->LastError().contains(QString::fromStdString(path)))
            << window->LastError().toStdString();
        EXPECT_EQ(window->statusBar()->currentMessage(), window->LastError());
        auto* box = window->findChild<QMessageBox*>(QStringLiteral("errorBox"));
        ASSERT_NE(box, nullptr) << "the error is shown in a message box";
        EXPECT_EQ(box->text(), window->LastError());
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->Document().Path(), scenePath);
        EXPECT_TRUE(TitleMarked());
        EXPECT_FALSE(std::filesystem::exists(missingFolder));
        EXPECT_TRUE(std::filesystem::is_directory(aFolder));
        EXPECT_EQ(std::filesystem::directory_entry(aFolder).last_write_time(), before)
            << "no file, not even a temporary one, was left in the folder";
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    }
    ::close(fifoHeld);
    EXPECT_NE(ReadText(scenePath).find("\"seed\": 12345"), std::string::npos);
}

// A file-size limit (ulimit -f) smaller than the scene: the save fails as on a full disk, with
// the reason shown, the old file and no temporary one in the folder, and the unsaved edit kept,
// so that it can be saved once there is room. The limit is the test program's own, for a moment.
TEST_F(EditorTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheUnsavedEdit) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("77"));
    const std::string before = ReadText(scenePath);
    const std::filesystem::path sceneFolder = std::filesystem::path(scenePath).parent_path();
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sceneFolder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = entries();
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 1024;  // the scene takes more than 2 KB
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = window->Save();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(window->LastError().contains(QString::fromStdString(scenePath + ": cannot write")))
        << window->LastError().toStdString();
    if (auto* box = window->findChild<QMessageBox*>(QStringLiteral("errorBox"))) {
        box->close();
    }
    EXPECT_TRUE(ReadText(scenePath) == before) << "the old file is left as it was";
    EXPECT_EQ(entries(), filesBefore) << "no temporary file is left";
    EXPECT_TRUE(TitleMarked());
    EXPECT_EQ(Param(_M("seed")), 77);

    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(TitleMarked());
    std::unique_ptr<Scene> reloaded = LoadScene(scenePath, Session().Classes());
    IParamBlock2& block = MainBlock(*Session().FindMap(*reloaded, L"Floor tiles"));
    EXPECT_EQ(block.GetInt(ParamByName(block, _M("seed"))), 77);
}

TEST_F(EditorTest, OpeningAnUnreadableSceneShowsTheErrorAndChangesNothing) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("55"));
    const std::string broken = folder.File("broken.json");
    WriteText(broken, "{ \"format\": \"kaleidra-scene\", ");
    Texmap* map = &window->Document().Map();
    const int steps = theHold.NumUndoSteps();
    for (const std::string& path : {broken, folder.File("missing.json")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(window->OpenPath(QString::fromStdString(path)));
        EXPECT_TRUE(window->LastError().contains(QString::fromStdString(path)))
            << window->LastError().toStdString();
        EXPECT_EQ(&window->Document().Map(), map);
        EXPECT_EQ(window->Document().Path(), scenePath);
        EXPECT_EQ(theHold.NumUndoSteps(), steps) << "the undo history is kept";
        EXPECT_EQ(Param(_M("seed")), 55);
        EXPECT_TRUE(TitleMarked());
    }
    window->Undo();
    EXPECT_EQ(Param(_M("seed")), 12345);
}

TEST_F(EditorTest, OpeningAnotherSceneShowsItsMapWithAFreshHistory) {
    TypeInto(IDC_SEED_EDIT, QStringLiteral("56"));
    const std::string copy = folder.File("scene/second.json");
    std::string text = ReadText(scenePath);
    text.replace(text.find("\"seed\": 12345"), 13, "\"seed\": 808");
    WriteText(copy, text);
    window->askToSaveChanges = [] { return QMessageBox::Discard; };
    window->chooseOpenPath = [&] { return QString::fromStdString(copy); };
    std::vector<std::string> announced;
    window->documentOpened = [&](EditorDocument& opened) { announced.push_back(opened.Path()); };
    ASSERT_TRUE(window->Open());
    EXPECT_EQ(announced, std::vector<std::string>{copy});
    EXPECT_EQ(window->Document().Path(), copy);
    EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QStringLiteral("808"));
    EXPECT_FALSE(TitleMarked());
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
    ExpectPreviewOfCurrentMap();
    TypeInto(IDC_SEED_EDIT, QStringLiteral("809"));
    EXPECT_EQ(Param(_M("seed")), 809) << "the new rollout edits the new map";
}

// Closing asks only with unsaved changes; Save writes first, Discard closes without writing,
// Cancel keeps the window and the changes.
TEST_F(EditorTest, ClosingWithUnsavedChangesAsks) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {{QMessageBox::Cancel, false, false},
                          {QMessageBox::Discard, true, false},
                          {QMessageBox::Save, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        OpenWindow(scenePath);
        int asked = 0;
        window->askToSaveChanges = [&] {
            ++asked;
            return c.answer;
        };
        EXPECT_TRUE(window->close()) << "nothing changed: no question";
        EXPECT_EQ(asked, 0);
        window->show();
        TypeInto(IDC_SEED_EDIT, QStringLiteral("606"));
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(ReadText(scenePath).find("\"seed\": 606") != std::string::npos, c.written);
        if (!c.closes) {
            EXPECT_EQ(Param(_M("seed")), 606) << "cancel keeps the changes";
        }
    }
}

// The rollout and the preview follow the frame: keyed values show at the slider's frame, the
// preview renders that frame, and with Auto Key an edit keys the current frame only.
TEST_F(EditorTest, FrameSliderShowsKeyedValuesAndAutoKeyKeysTheFrame) {
    // The example's overall hue is keyed from 0 at frame 0 to 30 at frame 30.
    struct Case {
        int frame;
        const char* hue;
    };
    for (const Case& c : {Case{30, "30.000"}, Case{15, "15.000"}, Case{0, "0.000"}}) {
        SCOPED_TRACE(c.frame);
        window->Frames().Slider()->setValue(c.frame);
        EXPECT_EQ(Control<QLineEdit>(IDC_ALL_HUE_EDIT)->text(), QString::fromLatin1(c.hue));
        EXPECT_EQ(GetCOREInterface()->GetTime(), c.frame * GetTicksPerFrame());
        EXPECT_EQ(window->PreviewSettings().time, c.frame * GetTicksPerFrame());
        ExpectPreviewOfCurrentMap();
    }
    window->Frames().Slider()->setValue(30);
    WaitForPreview();
    const FloatImage atThirty = window->Preview().ShownImage();
    window->Frames().Slider()->setValue(0);
    WaitForPreview();
    EXPECT_FALSE(window->Preview().ShownImage().rgba == atThirty.rgba)
        << "the hue key changes the picture";

    IParamBlock2& block = Block();
    const ParamID gamma = ParamByName(block, _M("all_gamma"));
    window->Frames().Slider()->setValue(20);
    QTest::mouseClick(window->Frames().AutoKey(), Qt::LeftButton);
    ASSERT_TRUE(GetCOREInterface()->IsAnimating());
    TypeInto(IDC_ALL_GAMMA_EDIT, QStringLiteral("2.5"));
    EXPECT_NEAR(block.GetFloat(gamma, 20 * GetTicksPerFrame()), 2.5, 1e-6);
    EXPECT_NEAR(block.GetFloat(gamma, 0), 1.0, 1e-6) << "frame 0 keeps its value";
    window->Frames().Slider()->setValue(0);
    EXPECT_EQ(Control<QLineEdit>(IDC_ALL_GAMMA_EDIT)->text(), QStringLiteral("1.000"));
    QTest::mouseClick(window->Frames().AutoKey(), Qt::LeftButton);
    EXPECT_FALSE(GetCOREInterface()->IsAnimating());
}

// The stale-render rule on the renderer alone, with the moments made by the test.
class PreviewRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ExamplesDir() / "scene", folder.path / "scene",
                              std::filesystem::copy_options::recursive);
        scene = LoadScene((folder.path / "scene" / "floor.json").string(), Session().Classes());
        map = Session().FindMap(*scene, L"Floor tiles");
        settings.width = kSide;
        settings.height = kSide;
    }
    void SetSeed(int seed) {
        IParamBlock2& block = MainBlock(*map);
        block.SetValue(ParamByName(block, _M("seed")), 0, seed);
    }
    static void WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    TempFolder folder;
    std::unique_ptr<Scene> scene;
    Texmap* map = nullptr;
    RenderSettings settings;
};

// A render that finished before a newer request, but arrives after it, is thrown away: the
// picture on show is only ever the newest request's.
TEST_F(PreviewRendererTest, AFinishedButStaleRenderIsNeverShown) {
    PreviewRenderer preview;
    std::vector<int> shown;
    QObject::connect(&preview, &PreviewRenderer::previewShown,
                     [&](int generation, const QImage&, double) { shown.push_back(generation); });
    SetSeed(1);
    const int first = preview.Request(*map, settings);
    // The first render ends on the worker; its result waits in the event queue.
    WaitUntil([&] { return preview.EndedRenders() == 1; });
    SetSeed(2);
    const int second = preview.Request(*map, settings);
    EXPECT_GT(second, first);
    WaitUntil([&] { return preview.EndedRenders() == 2; });
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::vector<int>{second});
    EXPECT_EQ(preview.DiscardedRenders(), 1);
    EXPECT_EQ(preview.ShownGeneration(), second);
    EXPECT_TRUE(preview.ShownImage().rgba == RenderDirectly(*map, settings).rgba)
        << "the picture is the seed-2 state";
}

// A render that is overtaken stops at its next row, is never shown and is not even finished
// (nothing to throw away); a request replaced before its render began is never rendered.
TEST_F(PreviewRendererTest, ARenderOvertakenWhileRunningStopsAndIsNeverShown) {
    PreviewRenderer preview;
    std::vector<int> shown, started;
    std::atomic<bool> release{false};
    std::atomic<int> blocking{0};
    QObject::connect(&preview, &PreviewRenderer::previewShown,
                     [&](int generation, const QImage&, double) { shown.push_back(generation); });
    preview.SetBeforeRenderHook([&](int generation) {
        started.push_back(generation);
        if (generation == 1) {
            blocking = 1;
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    settings.width = 512;  // long enough that a stop is seen
    settings.height = 512;
    SetSeed(1);
    preview.Request(*map, settings);
    WaitUntil([&] { return blocking.load() == 1; });
    SetSeed(2);
    preview.Request(*map, settings);  // waits, then is replaced before it begins
    SetSeed(3);
    const int newest = preview.Request(*map, settings);
    release = true;
    WaitUntil([&] { return preview.EndedRenders() == 3; });
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(started, (std::vector<int>{1, 3})) << "request 2 was replaced before it began";
    EXPECT_EQ(shown, std::vector<int>{newest});
    EXPECT_EQ(preview.DiscardedRenders(), 0) << "render 1 stopped instead of finishing";
    EXPECT_TRUE(preview.ShownImage().rgba == RenderDirectly(*map, settings).rgba);
}

// Every render shows a draft first (each block of one colour; 4×4 pixels for a small picture),
// then the full picture.
TEST_F(PreviewRendererTest, ADraftComesFirstThenTheFullPicture) {
    PreviewRenderer preview;
    std::vector<std::pair<char, int>> events;
    QImage draft;
    QObject::connect(&preview, &PreviewRenderer::previewDrafted,
                     [&](int generation, const QImage& picture, double) {
                         events.emplace_back('d', generation);
                         draft = picture;
                     });
    QObject::connect(
        &preview, &PreviewRenderer::previewShown,
        [&](int generation, const QImage&, double) { events.emplace_back('s', generation); });
    SetSeed(1);
    const int generation = preview.Request(*map, settings);
    WaitUntil([&] {
        QCoreApplication::processEvents();
        return !preview.Busy();
    });
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'d', generation}, {'s', generation}}));
    ASSERT_EQ(draft.size(), QSize(settings.width, settings.height));
    const int block = preview.ShownDraftBlock();
    EXPECT_EQ(block, kSmallestDraftBlock) << "a small picture's draft is the finest";
    int blocksWithDetail = 0;
    for (int y = 0; y < draft.height(); ++y) {
        for (int x = 0; x < draft.width(); ++x) {
            const QRgb corner = draft.pixel(x - x % block, y - y % block);
            blocksWithDetail += draft.pixel(x, y) != corner;
        }
    }
    EXPECT_EQ(blocksWithDetail, 0) << "a draft has one colour per block";
    EXPECT_NE(draft, ToScreenImage(preview.ShownImage())) << "the full picture has the detail";
    EXPECT_TRUE(preview.ShownImage().rgba == RenderDirectly(*map, settings).rgba);
}

// A request overtaken after its draft stops refining; the newer one shows its own draft and
// then its full picture: during a drag the drafts keep coming.
TEST_F(PreviewRendererTest, AnOvertakenRenderHasShownItsDraft) {
    PreviewRenderer preview;
    std::vector<std::pair<char, int>> events;
    settings.width = 512;  // the full render is long enough to be overtaken
    settings.height = 512;
    int second = 0;
    QObject::connect(&preview, &PreviewRenderer::previewDrafted,
                     [&](int generation, const QImage&, double) {
                         events.emplace_back('d', generation);
                         if (second == 0) {
                             SetSeed(2);
                             second = preview.Request(*map, settings);
                         }
                     });
    QObject::connect(
        &preview, &PreviewRenderer::previewShown,
        [&](int generation, const QImage&, double) { events.emplace_back('s', generation); });
    SetSeed(1);
    const int first = preview.Request(*map, settings);
    WaitUntil([&] {
        QCoreApplication::processEvents();
        return second != 0 && !preview.Busy();
    });
    EXPECT_EQ(events,
              (std::vector<std::pair<char, int>>{{'d', first}, {'d', second}, {'s', second}}));
    EXPECT_TRUE(preview.ShownImage().rgba == RenderDirectly(*map, settings).rgba);
}

// A draft once started is finished and shown although a newer request came while it rendered:
// however quickly the requests come, the hand sees pictures. The newer request stops only the
// refinement; its own draft and full picture follow, and nothing older shows after them.
TEST_F(PreviewRendererTest, AStartedDraftIsShownThoughANewerRequestCameWhileItRendered) {
    PreviewRenderer preview;
    std::vector<std::pair<char, int>> events;
    std::vector<QImage> drafts;
    QObject::connect(&preview, &PreviewRenderer::previewDrafted,
                     [&](int generation, const QImage& picture, double) {
                         events.emplace_back('d', generation);
                         drafts.push_back(picture);
                     });
    QObject::connect(
        &preview, &PreviewRenderer::previewShown,
        [&](int generation, const QImage&, double) { events.emplace_back('s', generation); });
    std::atomic<bool> started{false}, release{false};
    preview.SetBeforeRenderHook([&](int generation) {
        if (generation == 1) {
            started = true;
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    SetSeed(1);
    const int first = preview.Request(*map, settings);
    WaitUntil([&] { return started.load(); });
    SetSeed(2);
    const int second = preview.Request(*map, settings);  // while the first render runs
    release = true;
    WaitUntil([&] {
        QCoreApplication::processEvents();
        return !preview.Busy();
    });
    EXPECT_EQ(events,
              (std::vector<std::pair<char, int>>{{'d', first}, {'d', second}, {'s', second}}));
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_NE(drafts[0], drafts[1]) << "the first draft shows the first request's state";
    EXPECT_EQ(preview.DiscardedRenders(), 0) << "the first render stopped before refining";
    EXPECT_TRUE(preview.ShownImage().rgba == RenderDirectly(*map, settings).rgba);
}

// Cloning for a preview leaves the user's undo history alone, also while a hold is open (a
// spinner held down).
TEST_F(PreviewRendererTest, RequestsRecordNothingInTheUndoHistory) {
    theHold.ClearUndoStack();
    PreviewRenderer preview;
    theHold.Begin();
    preview.Request(*map, settings);
    WaitUntil([&] { return preview.EndedRenders() == 1; });
    QTest::qWait(20);
    QCoreApplication::processEvents();
    theHold.Accept(_M("nothing"));
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
    EXPECT_EQ(preview.ShownGeneration(), 1);
}

}  // namespace
