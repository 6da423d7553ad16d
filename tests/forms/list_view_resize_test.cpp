// ListView members public tools use to tidy a list: Items.Remove of an item (left alone when it
// belongs to no list of this one), AutoResizeColumns, which sizes every column once to its
// content or its header and leaves the width a number scripts read, and DoubleBuffered set
// through reflection.
#include <gtest/gtest.h>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

class ListViewTidy : public ::testing::Test {
protected:
    void SetUp() override {
        dotnet::forms::install_forms_types();
        run_without_error(
            L"global form = dotNetObject \"Form\"; form.Size = dotNetObject "
            L"\"System.Drawing.Size\" 400 300\n"
            L"global lv = dotNetObject \"ListView\"; lv.View = (dotNetClass \"View\").Details\n"
            L"lv.Dock = lv.Dock.Fill; form.Controls.Add lv\n"
            L"lv.Columns.Add \"N\" 200; lv.Columns.Add \"A much longer header\" 5\n"
            L"for n in #(\"a\", \"a_rather_long_file_name_01.png\", \"c\") do "
            L"(it = lv.Items.Add n; it.SubItems.Add \"x\")\n"
            L"form.Show()");
    }
    void TearDown() override {
        run_without_error(L"form.Close(); form = lv = undefined");
        Collectable::gc();
    }
};

TEST_F(ListViewTidy, ItemsRemoveTakesOutOnlyItsOwnItem) {
    run_without_error(
        L"lv.Items.Remove (lv.Items.Item[1]); lv.Items.Remove (dotNetObject \"ListViewItem\" "
        L"\"stranger\")");
    EXPECT_EQ(run_without_error(L"#(lv.Items.Count, lv.Items.Item[0].Text, lv.Items.Item[1].Text)"),
              L"#(2, \"a\", \"c\")");
}

TEST_F(ListViewTidy, AutoResizeColumnsSizesToContentOrHeader) {
    run_without_error(
        L"styles = dotNetClass \"ColumnHeaderAutoResizeStyle\"\n"
        L"lv.AutoResizeColumns styles.ColumnContent");
    const int name = std::stoi(run_without_error(L"lv.Columns.Item[0].Width"));
    const int tag = std::stoi(run_without_error(L"lv.Columns.Item[1].Width"));
    // The long name is wider than one letter and narrower than the 200 the column had.
    EXPECT_GT(name, tag);
    EXPECT_LT(name, 200);
    EXPECT_GT(tag, 5);
    // By header: the last column fills the rest of the row.
    run_without_error(L"lv.AutoResizeColumns styles.HeaderSize");
    const int first = std::stoi(run_without_error(L"lv.Columns.Item[0].Width"));
    const int last = std::stoi(run_without_error(L"lv.Columns.Item[1].Width"));
    EXPECT_GE(first + last, 380);
    run_without_error(L"lv.AutoResizeColumns styles.None");
    EXPECT_EQ(std::stoi(run_without_error(L"lv.Columns.Item[1].Width")), last);
}

TEST_F(ListViewTidy, DoubleBufferedIsSetThroughReflection) {
    EXPECT_EQ(
        run_without_error(L"flags = dotNetClass \"System.Reflection.BindingFlags\"\n"
                          L"p = lv.GetType().GetProperty \"DoubleBuffered\" (dotNet.combineEnums "
                          L"flags.Instance flags.NonPublic)\n"
                          L"before = p.GetValue lv; p.SetValue lv true; #(before, p.GetValue lv)"),
        L"#(false, true)");
}

}  // namespace
