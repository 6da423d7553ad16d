// The automatic parameter interface on a map the loaded plug-in made: the rollout of its block
// descriptor, clicked and typed into with Qt's test library; writes land in the block as one
// undo step each, the user procedure sees every command, and the controls follow the block.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "animtbl.h"
#include "hold.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "maxapi.h"
#include "resources/resource.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/rollout_input.h"
#include "winuser.h"

namespace {

// Parameter IDs and control IDs of the block as the plug-in describes it.
constexpr ParamID kAllGamma = 1, kAllHue = 2, kRndBy = 10, kSeed = 11, kFiltering = 13,
                  kSubColor = 14, kUseColor = 15, kRotate = 18;

struct UserCall {
    UINT message;
    WPARAM wParam;
};

class RecordingUserProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                    LPARAM) override {
        calls.push_back(UserCall{msg, wParam});
        lastMap = map;
        lastWindow = hWnd;
        return msg == WM_COMMAND ? TRUE : FALSE;
    }
    void DeleteThis() override { ++deleted; }

    std::vector<UserCall> calls;
    IParamMap2* lastMap = nullptr;
    HWND lastWindow = nullptr;
    int deleted = 0;
};

class ParamMapTest : public LoadedPluginTest {
protected:
    void SetUp() override {
        AutoParamDlg::Install();
        theHold.ClearUndoStack();
        map = NewMap();
        Params()->SetUserDlgProc(&userProc);
        dlg = static_cast<ClassDesc2*>(MapClass())->CreateParamDlgs(nullptr, &mtlParams, map);
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->GetMap(), nullptr);
        block = map->GetParamBlockByID(0);
        ASSERT_EQ(dlg->GetMap()->GetParamBlock(), block);
        dialog = qobject_cast<DialogWindow*>(WidgetOf(dlg->GetMap()->GetHWnd()));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        if (dlg != nullptr) {
            dlg->DeleteThis();
        }
        EXPECT_EQ(userProc.deleted, 1) << "the host releases the user procedure with the dialog";
        theHold.ClearUndoStack();
        map->DeleteThis();
    }

    template <typename T>
    T* Control(int id) {
        return RolloutControl<T>(dialog, id);
    }
    void TypeInto(int editId, const QString& text) { TypeIntoControl(dialog, editId, text); }
    // A parameter's value as the rollout shows it (degrees for angles).
    double Shown(ParamID id) {
        if (block->GetParameterType(id) == TYPE_INT) {
            return block->GetInt(id);
        }
        return block->GetFloatShown(id);
    }
    void ClickSpinner(int spinnerId, bool up) {
        SpinnerWidget* spinner = Control<SpinnerWidget>(spinnerId);
        QTest::mouseClick(spinner, Qt::LeftButton, {},
                          QPoint(spinner->width() / 2, up ? 1 : spinner->height() - 2));
    }

    IMtlParams mtlParams;
    RecordingUserProc userProc;
    Texmap* map = nullptr;
    IParamBlock2* block = nullptr;
    IAutoMParamDlg* dlg = nullptr;
    DialogWindow* dialog = nullptr;
};

TEST_F(ParamMapTest, ControlsShowTheNewMapsValues) {
    EXPECT_EQ(Control<QLineEdit>(1015)->text(), QStringLiteral("12345"));
    EXPECT_EQ(Control<QLineEdit>(1490)->text(), QStringLiteral("1.000"));
    EXPECT_EQ(Control<QLineEdit>(1492)->text(), QStringLiteral("100.000"));
    EXPECT_TRUE(Control<QAbstractButton>(1006)->isChecked());  // filtering 0
    EXPECT_TRUE(Control<QAbstractButton>(1002)->isChecked());  // rnd_by 0
    EXPECT_TRUE(Control<QAbstractButton>(1005)->isChecked());  // use_color off
    EXPECT_FALSE(Control<QAbstractButton>(1082)->isChecked());
    EXPECT_EQ(Control<ColorSwatchWidget>(1079)->Color(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    // The filled-in rollout, for looking at.
    if (const QByteArray path = qgetenv("KALEIDRA_PARAM_ROLLOUT_PNG"); !path.isEmpty()) {
        EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(path)));
    }
}

// Each radio button writes its value; buttons of the other radio parameters keep showing their
// parameters' values although Windows' grouping unchecked them on the click.
TEST_F(ParamMapTest, EachRadioButtonWritesItsParametersValue) {
    struct Case {
        int id;
        ParamID param;
        int value;
    };
    const Case cases[] = {{1008, kFiltering, 1}, {1009, kFiltering, 2}, {1006, kFiltering, 0},
                          {1003, kRndBy, 1},     {1010, kRndBy, 2},     {1002, kRndBy, 0},
                          {1082, kUseColor, 1},  {1005, kUseColor, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        const int steps = theHold.NumUndoSteps();
        userProc.calls.clear();
        QTest::mouseClick(Control<QAbstractButton>(c.id), Qt::LeftButton);
        EXPECT_EQ(block->GetInt(c.param), c.value);
        EXPECT_EQ(theHold.NumUndoSteps(), steps + 1);
        ASSERT_EQ(userProc.calls.size(), 1u);
        EXPECT_EQ(userProc.calls[0].message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(LOWORD(userProc.calls[0].wParam), c.id);
        for (const Case& other : cases) {
            EXPECT_EQ(Control<QAbstractButton>(other.id)->isChecked(),
                      block->GetInt(other.param) == other.value)
                << "control " << other.id;
        }
    }
}

// Typed values are written when the field is left with Enter, clamped to the range and
// converted from degrees for angles; each is one undo step.
TEST_F(ParamMapTest, TypedNumbersAreWrittenClampedAsOneUndoStepEach) {
    struct Case {
        int edit;
        ParamID param;
        const char* typed;
        double shown;
    };
    const Case cases[] = {
        {1015, kSeed, "500", 500},     {1015, kSeed, "0", 1},      {1015, kSeed, "123456", 99999},
        {1490, kAllGamma, "2.5", 2.5}, {1490, kAllGamma, "-3", 0}, {1491, kAllHue, "400", 360},
        {1512, kRotate, "90", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed + " into " + std::to_string(c.edit));
        const int steps = theHold.NumUndoSteps();
        TypeInto(c.edit, QString::fromLatin1(c.typed));
        EXPECT_NEAR(Shown(c.param), c.shown, 1e-4);
        EXPECT_EQ(theHold.NumUndoSteps(), steps + 1);
    }
    EXPECT_NEAR(block->GetFloat(kRotate), M_PI / 2, 1e-5) << "angles are held in radians";
    EXPECT_EQ(Control<QLineEdit>(1491)->text(), QStringLiteral("360.000"));
}

// Leaving a field after its number was entered (clicking another control) writes nothing more:
// each entry stays one undo step, and undo takes back the last control used.
TEST_F(ParamMapTest, LeavingAnEnteredFieldMakesNoFurtherUndoStep) {
    // Focus moves between controls only in an active window.
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    const int steps = theHold.NumUndoSteps();
    TypeInto(1015, QStringLiteral("500"));
    TypeInto(1490, QStringLiteral("2.5"));  // the seed field loses focus here
    QTest::mouseClick(Control<QAbstractButton>(1008), Qt::LeftButton);  // and the gamma field here
    EXPECT_EQ(theHold.NumUndoSteps(), steps + 3);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(block->GetInt(kFiltering), 0);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_NEAR(Shown(kAllGamma), 1.0, 1e-6);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(block->GetInt(kSeed), 12345);
}

TEST_F(ParamMapTest, SpinnerClicksStepByTheParametersScaleAndUndoRedoRestore) {
    struct Case {
        int spinner;
        ParamID param;
        bool up;
        double change;
    };
    const Case cases[] = {{1496, kAllGamma, true, 0.01},
                          {1496, kAllGamma, false, -0.01},
                          {1497, kAllHue, true, 1.0},
                          {1017, kSeed, true, 1.0},  // automatic scale of an integer
                          {1017, kSeed, false, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("spinner " + std::to_string(c.spinner));
        const double before = Shown(c.param);
        ClickSpinner(c.spinner, c.up);
        const double after = Shown(c.param);
        EXPECT_NEAR(after - before, c.change, 1e-5);
        ASSERT_TRUE(theHold.Undo());
        EXPECT_NEAR(Shown(c.param), before, 1e-6);
        ASSERT_TRUE(theHold.Redo());
        EXPECT_NEAR(Shown(c.param), after, 1e-6);
    }
}

// A drag changes the value continuously, by the scale per pixel, and the whole drag is one
// undo step.
TEST_F(ParamMapTest, SpinnerDragIsOneUndoStep) {
    SpinnerWidget* spinner = Control<SpinnerWidget>(1497);  // all_hue, scale 1
    const QPoint start(spinner->width() / 2, spinner->height() / 2);
    QTest::mousePress(spinner, Qt::LeftButton, {}, start);
    for (int dy : {-3, -10}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy)),
                         spinner->mapToGlobal(QPointF(start + QPoint(0, dy))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spinner, &move);
        EXPECT_NEAR(block->GetFloatShown(kAllHue), -dy, 1e-5);
        EXPECT_EQ(Control<QLineEdit>(1491)->text(), QString::number(-dy) + ".000");
    }
    QTest::mouseRelease(spinner, Qt::LeftButton, {}, start + QPoint(0, -10));
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_NEAR(block->GetFloatShown(kAllHue), 0.0, 1e-6);
}

TEST_F(ParamMapTest, SwatchPickerWritesSubColor) {
    ColorSwatchWidget* swatch = Control<ColorSwatchWidget>(1079);
    QTest::mouseClick(swatch, Qt::LeftButton);
    QColorDialog* picker = swatch->Picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    picker->setCurrentColor(QColor(255, 0, 51));
    picker->accept();
    const Color c = block->GetColor(kSubColor);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_NEAR(c.b, 0.2f, 1e-6);
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
}

TEST_F(ParamMapTest, AnimateModeEditMakesAKeyAtTheDialogsTime) {
    dlg->SetTime(4800);
    AnimateOn();
    ClickSpinner(1496, true);
    AnimateOff();
    ASSERT_GE(block->NumKeys(kAllGamma), 1);
    bool keyAtTime = false;
    for (int k = 0; k < block->NumKeys(kAllGamma); ++k) {
        keyAtTime = keyAtTime || block->GetKeyTime(kAllGamma, k) == 4800;
    }
    EXPECT_TRUE(keyAtTime);
    EXPECT_NEAR(block->GetFloat(kAllGamma, 4800), 1.01, 1e-5);
}

TEST_F(ParamMapTest, UserProcedureGetsInitDialogAndEveryCommandOfTheRollout) {
    // WM_INITDIALOG came while the dialog was built.
    userProc.calls.clear();
    QTest::mouseClick(Control<QAbstractButton>(IDC_MANAGE_TEXTURES), Qt::LeftButton);
    ClickSpinner(1017, true);
    ASSERT_EQ(userProc.calls.size(), 2u);
    EXPECT_EQ(LOWORD(userProc.calls[0].wParam), IDC_MANAGE_TEXTURES);
    EXPECT_EQ(LOWORD(userProc.calls[1].wParam), 1017);
    EXPECT_EQ(userProc.lastMap, dlg->GetMap());
    EXPECT_EQ(userProc.lastWindow, dlg->GetMap()->GetHWnd());
}

// A change made elsewhere (a script's SetValue, undo) shows without being asked for.
TEST_F(ParamMapTest, ControlsFollowChangesOfTheBlockMadeElsewhere) {
    block->SetValue(kSeed, 0, 4242);
    EXPECT_EQ(Control<QLineEdit>(1015)->text(), QStringLiteral("4242"));
    EXPECT_DOUBLE_EQ(Control<SpinnerWidget>(1017)->Value(), 4242.0);
    theHold.Begin();
    block->SetValue(kRndBy, 0, 2);
    theHold.Accept(_M("script"));
    EXPECT_TRUE(Control<QAbstractButton>(1010)->isChecked());
    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(Control<QAbstractButton>(1002)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(1010)->isChecked());
}

// Two maps, two rollouts: each keeps its own procedure and block; closing the first leaves the
// second's procedure installed.
TEST_F(ParamMapTest, SecondMapGetsItsOwnRollout) {
    RecordingUserProc secondProc;
    Texmap* second = NewMap();
    Params()->SetUserDlgProc(&secondProc);
    IAutoMParamDlg* secondDlg =
        static_cast<ClassDesc2*>(MapClass())->CreateParamDlgs(nullptr, &mtlParams, second);
    ASSERT_NE(secondDlg, nullptr);
    IParamBlock2* secondBlock = second->GetParamBlockByID(0);
    auto* secondDialog = qobject_cast<DialogWindow*>(WidgetOf(secondDlg->GetMap()->GetHWnd()));
    ASSERT_NE(secondDialog, nullptr);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(secondDialog->Control(1009)), Qt::LeftButton);
    EXPECT_EQ(secondBlock->GetInt(kFiltering), 2);
    EXPECT_EQ(block->GetInt(kFiltering), 0);
    EXPECT_FALSE(secondProc.calls.empty());
    dlg->DeleteThis();
    dlg = nullptr;
    EXPECT_EQ(Params()->GetUserDlgProc(0), &secondProc);
    secondDlg->DeleteThis();
    EXPECT_EQ(secondProc.deleted, 1);
    EXPECT_EQ(Params()->GetUserDlgProc(0), nullptr);
    second->DeleteThis();
}

TEST_F(ParamMapTest, ControlsFollowTheBlockOnInvalidate) {
    block->SetValue(kSeed, 0, 777);
    block->SetValue(kFiltering, 0, 2);
    dlg->InvalidateUI();
    EXPECT_EQ(Control<QLineEdit>(1015)->text(), QStringLiteral("777"));
    EXPECT_TRUE(Control<QAbstractButton>(1009)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(1006)->isChecked());
    block->SetValue(kAllGamma, 0, 3.0f);
    dlg->GetMap()->Invalidate(kAllGamma);
    EXPECT_EQ(Control<QLineEdit>(1490)->text(), QStringLiteral("3.000"));
}

// The descriptor's InvalidateUI redraws the named parameter's controls (every control for -1)
// although the block did not change, and the rollout consumes the requests.
TEST_F(ParamMapTest, DescriptorInvalidateUIRedrawsTheNamedControls) {
    Control<QLineEdit>(1015)->setText(QStringLiteral("stale"));
    Control<QLineEdit>(1490)->setText(QStringLiteral("stale"));
    Params()->InvalidateUI(kSeed, -1);
    EXPECT_EQ(Control<QLineEdit>(1015)->text(), QStringLiteral("12345"));
    EXPECT_EQ(Control<QLineEdit>(1490)->text(), QStringLiteral("stale"))
        << "only the named parameter's controls are redrawn";
    EXPECT_TRUE(Params()->GetUIInvalidations().empty());
    Params()->InvalidateUI();
    EXPECT_EQ(Control<QLineEdit>(1490)->text(), QStringLiteral("1.000"));
    EXPECT_TRUE(Params()->GetUIInvalidations().empty());
    EXPECT_EQ(theHold.NumUndoSteps(), 0) << "redrawing writes nothing";
}

}  // namespace
