// Windows Forms in scene scripts (`kaleidra script`): a script that never names a control
// starts no Qt; one that builds a form with a ListView runs headless through RunSceneScript,
// with Show showing nothing and ShowDialog answering Cancel at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "host/app/commands/ScriptForms.h"
#include "host/app/session/HostSession.h"
#include "host/dotnet/DotNet.h"
#include "host/scripting/SceneScriptRun.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/utf8_text.h"

namespace {

const std::string kScene = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";

const char* kWithoutForms =
    "h = dotNetObject \"System.Collections.Hashtable\"\n"
    "h.Item[\"a\"] = (dotNetClass \"System.Math\").Max 2 5\n"
    "sb = dotNetObject \"System.Text.StringBuilder\"\n"
    "sb.Append (h.Item[\"a\"])\n"
    "format \"%|\" (sb.ToString())\n";

// The way public tools build a list window: columns, items with sub-items, a selection read
// back, then the window shown and asked for modally.
const char* kWithForms =
    "f = dotNetObject \"MaxCustomControls.MaxForm\"\n"
    "f.Text = \"Maps\"; f.Size = dotNetObject \"System.Drawing.Size\" 400 300\n"
    "lv = dotNetObject \"ListView\"\n"
    "lv.View = (dotNetClass \"View\").Details; lv.Dock = lv.Dock.Fill; lv.FullRowSelect = true\n"
    "lv.Columns.Add \"Name\" 120; lv.Columns.Add \"Size\" 60\n"
    "for n in #(\"wood\", \"stone\", \"tile\") do (\n"
    "  it = dotNetObject \"ListViewItem\" n\n"
    "  it.SubItems.Add ((n.count * 100) as string)\n"
    "  lv.Items.Add it\n"
    ")\n"
    "lv.Items.Item[1].Selected = true\n"
    "f.Controls.Add lv\n"
    "f.Show()\n"
    "(dotNetClass \"Application\").DoEvents()\n"
    "r = f.ShowDialog()\n"
    "format \"%|%|%|%|%\" lv.Items.Count lv.SelectedItems.Count lv.SelectedItems.Item[0].Text "
    "lv.Items.Item[2].SubItems.Item[1].Text (r.Equals (dotNetClass \"DialogResult\").Cancel)\n"
    "f.Close()\n";

TEST(ScriptForms, QtStartsOnlyWhenAScriptNamesAControlAndFormsRunHeadless) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    InstallHeadlessFormsProvider();
    HostSession session(PluginPath(2025));
    std::unique_ptr<Scene> scene = session.OpenScene(kScene);

    StringStream plainOut;
    SceneScript plain{kWithoutForms, L"plain.ms", 0};
    const auto plainError = RunSceneScript(*scene, session.Classes(), plain, plainOut);
    ASSERT_FALSE(plainError) << narrow(*plainError);
    EXPECT_EQ(plainOut.text(), L"5|");
    EXPECT_FALSE(dotnet::forms_provided());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);

    // A dotted name the bridge does not know is no control's: an error, and still no Qt.
    StringStream unknownOut;
    SceneScript unknown{"dotNetObject \"System.Data.DataTable\"", L"unknown.ms", 0};
    const auto unknownError = RunSceneScript(*scene, session.Classes(), unknown, unknownOut);
    ASSERT_TRUE(unknownError);
    EXPECT_NE(unknownError->find(L"cannot find the .NET type"), std::wstring::npos);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);

    StringStream formsOut;
    SceneScript forms{kWithForms, L"forms.ms", 0};
    const auto formsError = RunSceneScript(*scene, session.Classes(), forms, formsOut);
    ASSERT_FALSE(formsError) << narrow(*formsError);
    EXPECT_EQ(formsOut.text(), L"3|1|stone|400|true");
    EXPECT_TRUE(dotnet::forms_provided());
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QLatin1String("offscreen"));
}

}  // namespace
