// "Find Seed…" in the editor, driven with real input: the button beside the Seed spinner opens
// the dialog; the search runs in the background with its progress, stops on Cancel and lists the
// best seeds; a selected row shows in the preview and nowhere else; OK sets the seed as one undo
// step and Ctrl+Z takes it back; Cancel and closing change nothing.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cstdint>
#include <string>

#include "hold.h"
#include "host/app/qt/editor/FindSeedDialog.h"
#include "host/app/qt/editor/MapClone.h"
#include "host/app/qt/editor/PreviewView.h"
#include "host/app/qt/editor/SeedParams.h"
#include "host/app/seeds/KeyLayout.h"
#include "host/app/seeds/SeedSearch.h"
#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "resources/resource.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Renders map with another seed, as the preview shows a seed tried in the dialog.
FloatImage RenderWithSeed(Texmap& map, const RenderSettings& settings, std::int32_t seed) {
    const MapClone copy(map);
    {
        const NoUndoRecords quiet;
        SetCloneSeed(copy.Map(), settings.time, seed);
    }
    return RenderDirectly(copy.Map(), settings);
}

class FindSeedTest : public EditorTest {
protected:
    // Opens the window again with a first search long enough to be caught running: over all
    // the seeds the map takes (1 to 99999), and a preview eight times as wide, so eight times
    // the boards.
    void SearchAllSeedsFirst() {
        EditorOptions options = SmallPreview();
        options.width *= 8;
        options.findSeedLastSeed = 99999;
        OpenWindow(scenePath, options);
    }
    FindSeedDialog* OpenDialog() {
        QPushButton* button = window->FindSeedButton();
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        FindSeedDialog* dialog = window->SeedDialog();
        EXPECT_NE(dialog, nullptr) << "the button opens the dialog";
        if (dialog != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }
    // Waits for the search under way to end, and for the preview of what it selected.
    static void WaitForSearch(FindSeedDialog* dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 120000))
            << "the search never ended";
    }
    void ClickRow(FindSeedDialog* dialog, int row) {
        QTableWidget* table = dialog->Table();
        QTableWidgetItem* item = table->item(row, 0);
        ASSERT_NE(item, nullptr) << "row " << row;
        table->scrollToItem(item);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(item).center());
        WaitForPreview();
    }
    std::int32_t SeedInRow(FindSeedDialog* dialog, int row) {
        return dialog->Table()->item(row, 0)->text().toInt();
    }
    // The map, its undo history and the window's title are as the scene was opened.
    void ExpectNothingChanged() {
        EXPECT_EQ(Param(_M("seed")), 12345);
        EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QStringLiteral("12345"));
        EXPECT_EQ(theHold.NumUndoSteps(), 0);
        EXPECT_EQ(theHold.NumRedoSteps(), 0);
        EXPECT_FALSE(window->Document().Modified());
        EXPECT_FALSE(TitleMarked()) << window->windowTitle().toStdString();
    }
};

// The button is in the rollout, right under the seed's number field and spinner, aligned with
// their right edge, and covers no other control; the rollout has grown so that the controls
// under it keep their distance and none is cut off.
TEST_F(FindSeedTest, TheButtonSitsUnderTheSeedSpinnerAndOpensTheDialog) {
    QPushButton* button = window->FindSeedButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Find Seed…"));
    auto* rollout = qobject_cast<DialogWindow*>(window->Rollout());
    ASSERT_EQ(button->parentWidget(), rollout);
    EXPECT_TRUE(button->isVisible());
    const QRect edit = Control<QWidget>(IDC_SEED_EDIT)->geometry();
    const QRect spinner = Control<QWidget>(IDC_SEED_SPIN)->geometry();
    const QRect place = button->geometry();
    EXPECT_GE(place.top(), std::max(edit.bottom(), spinner.bottom()));
    EXPECT_LE(place.top() - spinner.bottom(), 8) << "right under the spinner";
    EXPECT_EQ(place.right(), spinner.right());
    EXPECT_LE(place.left(), edit.left()) << "at least as wide as the field and its spinner";
    EXPECT_GE(place.width(), button->sizeHint().width()) << "its text fits";
    for (int i = 0; i < rollout->ControlCount(); ++i) {
        QWidget* control = rollout->ControlAt(i);
        SCOPED_TRACE(rollout->ControlId(control));
        EXPECT_TRUE(rollout->rect().contains(control->geometry())) << "cut off by the rollout";
        if (control->isVisible() && qobject_cast<QGroupBox*>(control) == nullptr) {
            EXPECT_FALSE(control->geometry().intersects(place)) << "covered by the button";
        } else if (auto* group = qobject_cast<QGroupBox*>(control);
                   group != nullptr && group->geometry().intersects(place)) {
            EXPECT_TRUE(group->geometry().contains(place)) << "across a group's border";
        }
    }

    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find Seed"));
    EXPECT_EQ(QApplication::activeModalWidget(), dialog)
        << "modal: the map stays as searched until the dialog closes";
    EXPECT_EQ(dialog->parentWidget(), window.get());
    WaitForSearch(dialog);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SeedDialog() == nullptr; }));
}

// Only a Kaleidra map has the button: the host's own bitmap map has no seed to search.
TEST_F(FindSeedTest, OnlyAKaleidraMapHasTheButton) {
    window = OpenEditorWindow(
        Session(), std::make_unique<EditorDocument>(Session(), scenePath, "Oak"), SmallPreview());
    WaitForPreview();
    EXPECT_EQ(window->Document().MapName(), "Oak");
    EXPECT_EQ(window->FindSeedButton(), nullptr);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("findSeedButton")), nullptr);
}

// The search starts at once over the preview's layout, from the lowest seed the map takes to
// 9999; its progress reaches the end and the table lists the best seeds, best first, as the
// search scored them; the lines above compare them with a fair random pick and the map's seed.
TEST_F(FindSeedTest, TheSearchRunsToTheEndAndListsTheBestSeeds) {
    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->FirstSeedBox()->value(), 1) << "the seed parameter's lowest value";
    EXPECT_EQ(dialog->LastSeedBox()->value(), 9999);
    WaitForSearch(dialog);
    WaitForPreview();

    QProgressBar* progress = dialog->Progress();
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_EQ(progress->text(), QStringLiteral("9999 of 9999 seeds"));
    const SeedSearchResult& result = dialog->Result();
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.searched, 9999);
    ASSERT_EQ(dialog->Table()->rowCount(), FindSeedDialog::kTop);
    ASSERT_EQ(result.best.size(), static_cast<std::size_t>(FindSeedDialog::kTop));
    for (int row = 0; row < FindSeedDialog::kTop; ++row) {
        SCOPED_TRACE(row);
        const SeedScore& score = result.best[static_cast<std::size_t>(row)];
        EXPECT_EQ(SeedInRow(dialog, row), score.seed);
        EXPECT_EQ(dialog->Table()->item(row, 1)->text(),
                  QStringLiteral("%1%").arg(score.repeatRate * 100.0, 0, 'f', 1));
        EXPECT_EQ(dialog->Table()->item(row, 2)->text().toInt(), score.longestRun);
        if (row > 0) {
            EXPECT_LE(result.best[static_cast<std::size_t>(row) - 1].repeatPairs,
                      score.repeatPairs);
        }
    }

    // The same figures as a search of its own over the preview's elements gives.
    Texmap& map = window->Document().Map();
    const RenderSettings settings = window->PreviewSettings();
    const MapClone copy(map);  // reading a pick updates the map read
    SeedSearch check(Session(), copy.Map(), settings.time,
                     PreviewKeyLayout(settings.layout, settings.width, settings.height,
                                      ReadKeyMode(map, settings.time)));
    const SeedScore best = check.Score(result.best.front().seed);
    EXPECT_EQ(best.repeatPairs, result.best.front().repeatPairs);
    EXPECT_LT(best.repeatRate, check.RandomRate()) << "the best seed beats a fair random pick";
    const QString randomRate = QStringLiteral("%1%").arg(check.RandomRate() * 100.0, 0, 'f', 1);
    EXPECT_TRUE(dialog->findChildren<QLabel*>().size() > 0);
    bool randomShown = false;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        randomShown |= label->text() == QStringLiteral(
                                            "A fair random pick repeats %1 of "
                                            "neighbours.")
                                            .arg(randomRate);
    }
    EXPECT_TRUE(randomShown);
    const SeedScore own = check.Score(12345);
    EXPECT_TRUE(dialog->MapSeedLine()->text().startsWith(
        QStringLiteral("The map's seed 12345 repeats %1%").arg(own.repeatRate * 100.0, 0, 'f', 1)))
        << dialog->MapSeedLine()->text().toStdString();

    EXPECT_TRUE(dialog->OkButton()->isVisible());
    EXPECT_EQ(dialog->SelectedSeed(), result.best.front().seed) << "the best seed is selected";
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
}

// Cancel while searching stops the search; the best of the seeds scored so far are listed, and
// the dialog stays open with OK and Cancel. Enter in a seed box then searches that range.
TEST_F(FindSeedTest, CancelDuringASearchStopsItAndKeepsTheBestSoFar) {
    SearchAllSeedsFirst();
    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Searching());
    EXPECT_FALSE(dialog->OkButton()->isVisible()) << "while searching only Cancel is offered";
    EXPECT_FALSE(dialog->LastSeedBox()->isEnabled()) << "the range stays while it is searched";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Progress()->value() > 0; }, 60000));

    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "Cancel stops the search, the dialog stays";
    WaitForSearch(dialog);
    const SeedSearchResult& result = dialog->Result();
    EXPECT_TRUE(result.cancelled);
    EXPECT_GT(result.searched, 0);
    EXPECT_LT(result.searched, 99999);
    EXPECT_LT(dialog->Progress()->value(), dialog->Progress()->maximum());
    EXPECT_EQ(dialog->Table()->rowCount(), static_cast<int>(result.best.size()));
    EXPECT_GT(dialog->Table()->rowCount(), 0);
    EXPECT_TRUE(dialog->StatusLine()->text().startsWith(QStringLiteral("Stopped after")));
    EXPECT_TRUE(dialog->OkButton()->isVisible());
    EXPECT_TRUE(dialog->OkButton()->isEnabled());

    QSpinBox* last = dialog->LastSeedBox();
    ASSERT_TRUE(last->isEnabled());
    last->setFocus();
    QTest::keyClick(last, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(last, QStringLiteral("5"));
    QTest::keyClick(last, Qt::Key_Return);
    ASSERT_TRUE(dialog->isVisible()) << "Enter searches, it does not press OK";
    WaitForSearch(dialog);
    EXPECT_FALSE(dialog->Result().cancelled);
    EXPECT_EQ(dialog->Result().searched, 5);
    EXPECT_EQ(dialog->Table()->rowCount(), 5);
    EXPECT_EQ(dialog->Progress()->text(), QStringLiteral("5 of 5 seeds"));

    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SeedDialog() == nullptr; }));
    WaitForPreview();
    ExpectNothingChanged();
}

// A selected row shows in the preview, rendered with that seed; the map keeps its seed, and
// neither the undo history nor the title records anything.
TEST_F(FindSeedTest, SelectingARowPreviewsItsSeedAndLeavesTheMapAlone) {
    const FloatImage own = window->Preview().ShownImage();
    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    WaitForSearch(dialog);
    Texmap& map = window->Document().Map();
    const RenderSettings settings = window->PreviewSettings();
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        ClickRow(dialog, row);
        const std::int32_t seed = SeedInRow(dialog, row);
        EXPECT_EQ(dialog->SelectedSeed(), seed);
        EXPECT_TRUE(window->Preview().ShownImage().rgba == RenderWithSeed(map, settings, seed).rgba)
            << "the preview shows seed " << seed;
        EXPECT_FALSE(window->Preview().ShownImage().rgba == own.rgba);
        ExpectNothingChanged();
    }
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    WaitForPreview();
    EXPECT_TRUE(window->Preview().ShownImage().rgba == own.rgba) << "the map's own seed again";
}

// OK sets the selected seed: one undo step, the rollout shows it, the preview renders it; Ctrl+Z
// in the editor restores the old seed and its spinner, and Ctrl+Y brings the new one back.
TEST_F(FindSeedTest, OkSetsTheSeedAsOneUndoStepThatCtrlZTakesBack) {
    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    WaitForSearch(dialog);
    ClickRow(dialog, 2);
    const std::int32_t seed = SeedInRow(dialog, 2);
    ASSERT_NE(seed, 12345);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SeedDialog() == nullptr; }));
    WaitForPreview();
    EXPECT_EQ(Param(_M("seed")), seed);
    EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QString::number(seed));
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    EXPECT_TRUE(TitleMarked());
    EXPECT_EQ(window->UndoAction().text(), QStringLiteral("&Undo Find Seed"));
    ExpectPreviewOfCurrentMap();

    // The offscreen platform has no window manager to give the editor back the focus.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    PressKeys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Param(_M("seed")), 12345);
    EXPECT_EQ(Control<QLineEdit>(IDC_SEED_EDIT)->text(), QStringLiteral("12345"));
    EXPECT_EQ(Control<SpinnerWidget>(IDC_SEED_SPIN)->Value(), 12345.0);
    EXPECT_FALSE(TitleMarked());
    ExpectPreviewOfCurrentMap();
    PressKeys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Param(_M("seed")), seed);
}

// Every way out but OK leaves the map exactly as it was, also after rows were previewed and
// while a search still runs (it is stopped and joined first).
TEST_F(FindSeedTest, CancelOrClosingChangesNothing) {
    struct Case {
        const char* how;
        bool waitForSearch;
        std::function<void(FindSeedDialog*)> leave;
    };
    const Case cases[] = {
        {"Cancel", true,
         [](FindSeedDialog* d) { QTest::mouseClick(d->CancelButton(), Qt::LeftButton); }},
        {"Escape", true, [](FindSeedDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"closed while searching", false, [](FindSeedDialog* d) { d->close(); }},
        {"Escape while searching", false,
         [](FindSeedDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.waitForSearch) {
            OpenWindow(scenePath);
        } else {
            SearchAllSeedsFirst();
        }
        const FloatImage own = window->Preview().ShownImage();
        FindSeedDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.waitForSearch) {
            WaitForSearch(dialog);
            ClickRow(dialog, 1);
        } else {
            ASSERT_TRUE(dialog->Searching());
        }
        c.leave(dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->SeedDialog() == nullptr; }));
        WaitForPreview();
        ExpectNothingChanged();
        EXPECT_TRUE(window->Preview().ShownImage().rgba == own.rgba);
    }
}

// The editor may go while its dialog searches: the search is stopped and joined, and its maps go
// before the scene's.
TEST_F(FindSeedTest, ClosingTheEditorDuringASearchStopsIt) {
    SearchAllSeedsFirst();
    FindSeedDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Searching());
    window->askToSaveChanges = [] { return QMessageBox::Discard; };
    window.reset();
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
}

// A map with nothing to pick cannot be searched: the dialog says why (in the search's words),
// offers no search and closes on Cancel with nothing changed.
TEST_F(FindSeedTest, AMapWithNothingToPickShowsWhyInTheDialog) {
    struct Case {
        const char* what;
        std::function<void(FindSeedTest&)> makeIt;
    };
    const Case cases[] = {
        {"a plain colour instead of its sub-maps", [](FindSeedTest& t) { t.Click(IDC_USE_COLOR); }},
        {"every entry switched off",
         [](FindSeedTest& t) {
             IParamBlock2& block = t.Block();
             const ParamID on = ParamByName(block, _M("submap_on"));
             theHold.Begin();
             for (int i = 0; i < block.Count(on); ++i) {
                 block.SetValue(on, 0, FALSE, i);
             }
             theHold.Accept(_M("All off"));
             t.WaitForPreview();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow(scenePath);
        c.makeIt(*this);
        const int steps = theHold.NumUndoSteps();
        FindSeedDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->Searching());
        EXPECT_FALSE(dialog->Error().isEmpty());
        EXPECT_TRUE(dialog->StatusLine()->isVisible());
        EXPECT_EQ(dialog->StatusLine()->text(),
                  QStringLiteral("Cannot search the seeds: ") + dialog->Error());
        EXPECT_FALSE(dialog->SearchButton()->isVisible());
        EXPECT_FALSE(dialog->OkButton()->isVisible());
        EXPECT_TRUE(dialog->CancelButton()->isVisible());
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->SeedDialog() == nullptr; }));
        EXPECT_EQ(theHold.NumUndoSteps(), steps);
    }
}

}  // namespace
