// TreeView as tools build it: branches made before or after they join the tree, Text, Tag,
// FullPath, Expand, walking Nodes with `for`, SelectedNode set by the script and by the user's
// click with AfterSelect's node and action, and a node refused in a second place.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

class TreeView : public ::testing::Test {
protected:
    void SetUp() override {
        dotnet::forms::install_forms_types();
        run(L"global form = dotNetObject \"Form\"; global seen = #()\n"
            L"global tv = dotNetObject \"TreeView\"; tv.Dock = tv.Dock.Fill\n"
            L"form.Controls.Add tv\n"
            // A branch built first, then added; one added to the tree, then filled.
            L"global mats = dotNetObject \"TreeNode\" \"Materials\"\n"
            L"mats.Nodes.Add \"Wood\"; (mats.Nodes.Add \"Stone\").Tag = dotNetMXSValue #(1, 2)\n"
            L"tv.Nodes.Add mats\n"
            L"global maps = tv.Nodes.Add \"maps\" \"Maps\"\n"
            L"maps.Nodes.Add \"Diffuse\"");
    }
    void TearDown() override {
        run(L"form.Close(); form = tv = mats = maps = seen = undefined");
        Collectable::gc();
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    QTreeWidget* tree() {
        auto* c = dynamic_cast<dotnet::forms::ControlObject*>(
            dotnet::object_behind(execute_script_text(L"tv")).get());
        return c ? dynamic_cast<QTreeWidget*>(c->widget()) : nullptr;
    }
};

TEST_F(TreeView, NodesBuiltBeforeAndAfterJoiningShowInTheTree) {
    EXPECT_EQ(run(L"#(tv.Nodes.Count, mats.Nodes.Count, maps.Name, maps.Index, "
                  L"mats.Nodes.Item[1].FullPath, mats.Nodes.Item[1].Level, "
                  L"mats.Nodes.Item[1].Tag.value, maps.Nodes.Item[0].Parent.Text)"),
              L"#(2, 2, \"maps\", 1, \"Materials\\Stone\", 1, #(1, 2), \"Maps\")");
    EXPECT_EQ(run(L"names = #(); for n in mats.Nodes do append names n.Text; names"),
              L"#(\"Wood\", \"Stone\")");
    QTreeWidget* view = tree();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->child(1)->text(0), QString("Stone"));
    run(L"mats.Nodes.Item[0].Text = \"Oak\"; mats.Expand()");
    EXPECT_EQ(view->topLevelItem(0)->child(0)->text(0), QString("Oak"));
    EXPECT_TRUE(view->topLevelItem(0)->isExpanded());
    EXPECT_EQ(run(L"#(mats.IsExpanded, maps.IsExpanded)"), L"#(true, false)");
    // Removed: out of the widget too, and free to join again elsewhere.
    run(L"global oak = mats.Nodes.Item[0]; oak.Remove(); maps.Nodes.Add oak");
    EXPECT_EQ(view->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(view->topLevelItem(1)->child(1)->text(0), QString("Oak"));
    EXPECT_EQ(run(L"oak.FullPath"), L"\"Maps\\Oak\"");
}

TEST_F(TreeView, SelectionByScriptAndByClickRaisesAfterSelect) {
    run(L"fn onSelect s e = append seen #(e.Node.Text, e.Action.ToString())\n"
        L"dotNet.addEventHandler tv \"AfterSelect\" onSelect\n"
        L"form.Show(); mats.Expand(); tv.SelectedNode = mats.Nodes.Item[1]");
    EXPECT_EQ(run(L"#(tv.SelectedNode.Text, mats.Nodes.Item[1].IsSelected, seen)"),
              L"#(\"Stone\", true, #(#(\"Stone\", \"Unknown\")))");
    QTreeWidget* view = tree();
    ASSERT_TRUE(view);
    QTreeWidgetItem* wood = view->topLevelItem(0)->child(0);
    const QRect place = view->visualItemRect(wood);
    ASSERT_FALSE(place.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(run(L"#(tv.SelectedNode.Text, seen[2])"), L"#(\"Wood\", #(\"Wood\", \"ByMouse\"))");
    // The selected node leaving the tree leaves nothing selected, without AfterSelect.
    run(L"tv.SelectedNode.Remove()");
    EXPECT_EQ(run(L"#(tv.SelectedNode, seen.count)"), L"#(undefined, 2)");
}

TEST_F(TreeView, ANodeJoinsOnePlaceOnly) {
    const std::wstring twice = run_script(L"tv.Nodes.Add mats").error;
    EXPECT_NE(twice.find(L"Cannot add or insert the item 'Materials' in more than one place"),
              std::wstring::npos)
        << narrow(twice);
    // Nor below itself.
    const std::wstring loop = run_script(
                                  L"n = dotNetObject \"TreeNode\" \"a\"; c = n.Nodes.Add "
                                  L"\"b\"; c.Remove(); c.Nodes.Add n; n.Nodes.Add c")
                                  .error;
    EXPECT_NE(loop.find(L"in more than one place"), std::wstring::npos) << narrow(loop);
    EXPECT_NE(run_script(L"tv.Nodes.Item[2]").error.find(L"Index was out of range"),
              std::wstring::npos);
    run(L"tv.Nodes.Clear()");
    EXPECT_EQ(run(L"#(tv.Nodes.Count, mats.TreeView, mats.Nodes.Count)"), L"#(0, undefined, 2)");
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
}

}  // namespace
