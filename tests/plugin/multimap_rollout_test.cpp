// The map's own part of its rollout: CreateParamDlg builds the host's automatic dialog and
// installs a fresh MultiMapDlgProc on the block descriptor; the procedure answers WM_COMMAND
// from every control with TRUE, acts only for "Manage Textures" and the logo whatever the
// notification code, and leaves every other message to the host.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <string>

#include "hold.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "resources/resource.h"
#include "standin/ShellLaunches.h"
#include "tests/support/LoadedPluginFixture.h"
#include "winuser.h"

namespace {

constexpr ParamID kSeed = 11, kFiltering = 13;

// Every control the host's automatic interface binds to a parameter.
constexpr int kBoundControls[] = {1006, 1008, 1009, 1510, 1511, 1002, 1003, 1010, 1015, 1017, 1490,
                                  1491, 1492, 1493, 1494, 1495, 1496, 1497, 1498, 1499, 1500, 1501,
                                  1502, 1503, 1504, 1505, 1506, 1507, 1512, 1513, 1005, 1082, 1079};

class MultiMapRolloutTest : public LoadedPluginTest {
protected:
    void SetUp() override {
        AutoParamDlg::Install();
        theHold.ClearUndoStack();
        ClearShellLaunches();
        map = NewMap();
        dlg = map->CreateParamDlg(nullptr, &mtlParams);
        ASSERT_NE(dlg, nullptr) << "the map answers with the host's automatic dialog";
        master = dynamic_cast<IAutoMParamDlg*>(dlg);
        ASSERT_NE(master, nullptr);
        ASSERT_NE(master->GetMap(), nullptr);
        proc = Params()->GetUserDlgProc(0);
        ASSERT_NE(proc, nullptr) << "the map installs its procedure on the descriptor";
        dialog = qobject_cast<DialogWindow*>(WidgetOf(master->GetMap()->GetHWnd()));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        if (dlg != nullptr) {
            dlg->DeleteThis();
        }
        theHold.ClearUndoStack();
        ClearShellLaunches();
        map->DeleteThis();
    }

    INT_PTR Send(UINT message, int control, int code) {
        return proc->DlgProc(0, master->GetMap(), master->GetMap()->GetHWnd(), message,
                             MAKEWPARAM(control, code), 0);
    }

    IMtlParams mtlParams;
    Texmap* map = nullptr;
    ParamDlg* dlg = nullptr;
    IAutoMParamDlg* master = nullptr;
    ParamMap2UserDlgProc* proc = nullptr;
    DialogWindow* dialog = nullptr;
};

void ExpectOneLaunchOfTheMakersPage() {
    const std::vector<ShellLaunch> launches = ShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    const ShellLaunch& launch = launches[0];
    EXPECT_EQ(launch.owner, nullptr);
    EXPECT_EQ(launch.operation, L"open");
    EXPECT_EQ(launch.file, L"https://www.kaleidra.example/");
    EXPECT_TRUE(launch.parameters.empty());
    EXPECT_TRUE(launch.directory.empty());
    EXPECT_EQ(launch.showCommand, SW_SHOWNORMAL);
}

TEST_F(MultiMapRolloutTest, RolloutShowsTheMapsBlockAndItsProcedure) {
    EXPECT_EQ(master->GetMap()->GetParamBlock(), map->GetParamBlockByID(0));
    EXPECT_EQ(master->GetMap()->GetUserDlgProc(), proc);
    EXPECT_EQ(master->GetThing(), map);
}

// Each call makes a new procedure for its rollout; the host releases each with its dialog.
TEST_F(MultiMapRolloutTest, EveryCallInstallsANewProcedure) {
    ParamDlg* second = map->CreateParamDlg(nullptr, &mtlParams);
    ASSERT_NE(second, nullptr);
    ParamMap2UserDlgProc* secondProc = Params()->GetUserDlgProc(0);
    EXPECT_NE(secondProc, proc);
    EXPECT_EQ(dynamic_cast<IAutoMParamDlg*>(second)->GetMap()->GetUserDlgProc(), secondProc);
    second->DeleteThis();
    dlg->DeleteThis();
    dlg = nullptr;
    EXPECT_EQ(Params()->GetUserDlgProc(0), nullptr);
}

TEST_F(MultiMapRolloutTest, CommandsOfBoundControlsAreAnsweredAndIgnored) {
    IParamBlock2* block = map->GetParamBlockByID(0);
    for (int control : kBoundControls) {
        for (int code : {BN_CLICKED, EN_CHANGE, 0xFFFF}) {
            SCOPED_TRACE("control " + std::to_string(control) + " code " + std::to_string(code));
            EXPECT_EQ(Send(WM_COMMAND, control, code), TRUE);
        }
    }
    EXPECT_TRUE(ShellLaunches().empty());
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
    EXPECT_EQ(block->GetInt(kSeed), 12345);
    EXPECT_EQ(block->GetInt(kFiltering), 0);
}

TEST_F(MultiMapRolloutTest, OtherMessagesAreLeftToTheHost) {
    for (UINT message : {UINT{WM_INITDIALOG}, UINT{WM_USER}, UINT{0}, UINT{WM_COMMAND + 1}}) {
        for (int control : {IDC_MANAGE_TEXTURES, IDC_LOGO, 1015}) {
            SCOPED_TRACE("message " + std::to_string(message) + " control " +
                         std::to_string(control));
            EXPECT_EQ(Send(message, control, BN_CLICKED), FALSE);
        }
    }
    EXPECT_TRUE(ShellLaunches().empty());
}

// The notification code is not looked at: a double click or any other code acts as a click.
TEST_F(MultiMapRolloutTest, AnyNotificationFromTheLogoOpensTheMakersPageOnce) {
    for (int code : {STN_CLICKED, 1 /* double click */, EN_KILLFOCUS, 0xFFFF}) {
        SCOPED_TRACE("code " + std::to_string(code));
        ClearShellLaunches();
        EXPECT_EQ(Send(WM_COMMAND, IDC_LOGO, code), TRUE);
        ExpectOneLaunchOfTheMakersPage();
    }
}

TEST_F(MultiMapRolloutTest, AnyNotificationFromManageTexturesIsAnswered) {
    for (int code : {BN_CLICKED, 5 /* double click */, 0xFFFF}) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(Send(WM_COMMAND, IDC_MANAGE_TEXTURES, code), TRUE);
    }
    EXPECT_TRUE(ShellLaunches().empty());
}

TEST_F(MultiMapRolloutTest, ClickingTheLogoOpensTheMakersPageOnce) {
    QTest::mouseClick(dialog->Control(IDC_LOGO), Qt::LeftButton);
    ExpectOneLaunchOfTheMakersPage();
    ClearShellLaunches();
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Control(IDC_MANAGE_TEXTURES)),
                      Qt::LeftButton);
    EXPECT_TRUE(ShellLaunches().empty());
}

// A procedure handed another map serves that one; the rollout it came with is unaffected.
TEST_F(MultiMapRolloutTest, SetThingKeepsTheProcedureWorking) {
    Texmap* other = NewMap();
    proc->SetThing(other);
    EXPECT_EQ(Send(WM_COMMAND, IDC_LOGO, STN_CLICKED), TRUE);
    ExpectOneLaunchOfTheMakersPage();
    EXPECT_EQ(Send(WM_COMMAND, IDC_MANAGE_TEXTURES, BN_CLICKED), TRUE);
    proc->SetThing(map);
    other->DeleteThis();
}

}  // namespace
