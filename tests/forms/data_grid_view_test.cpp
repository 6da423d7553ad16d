// DataGridView as tools fill it: columns by name and header or as column objects, rows added
// with their values, cells read and set through Rows.Item[i].Cells.Item[j].Value, the row for
// new entries that Rows counts, and the user's edits reaching the cells with CellValueChanged.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

class DataGrid : public ::testing::Test {
protected:
    void SetUp() override {
        dotnet::forms::install_forms_types();
        run(L"global form = dotNetObject \"Form\"; global seen = #()\n"
            L"global dg = dotNetObject \"DataGridView\"; dg.Dock = dg.Dock.Fill\n"
            L"form.Controls.Add dg\n"
            L"dg.Columns.Add \"map\" \"Map\"\n"
            L"global use = dotNetObject \"DataGridViewCheckBoxColumn\"; use.HeaderText = \"Use\"\n"
            L"dg.Columns.Add use\n"
            L"dg.Rows.Add #(\"wood.png\", true); dg.Rows.Add \"stone.png\" false");
    }
    void TearDown() override {
        run(L"form.Close(); form = dg = use = seen = undefined");
        Collectable::gc();
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    QTableWidget* table() {
        auto* c = dynamic_cast<dotnet::forms::ControlObject*>(
            dotnet::object_behind(execute_script_text(L"dg")).get());
        return c ? dynamic_cast<QTableWidget*>(c->widget()) : nullptr;
    }
};

TEST_F(DataGrid, RowsHoldTheirValuesAndTheRowForNewEntriesCounts) {
    EXPECT_EQ(run(L"#(dg.Columns.Count, dg.Columns.Item[1].Index, dg.Rows.Count, "
                  L"dg.Rows.Item[0].Cells.Item[0].Value, dg.Rows.Item[0].Cells.Item[1].Value, "
                  L"dg.Rows.Item[1].Cells.Item[1].Value, dg.Rows.Item[2].IsNewRow, "
                  L"dg.Rows.Item[2].Cells.Item[0].Value)"),
              L"#(2, 1, 3, \"wood.png\", true, false, true, undefined)");
    run(L"dg.AllowUserToAddRows = false");
    EXPECT_EQ(run(L"dg.Rows.Count"), L"2");
    QTableWidget* t = table();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QString("Use"));
    EXPECT_EQ(t->item(1, 0)->text(), QString("stone.png"));
    EXPECT_EQ(t->item(0, 1)->checkState(), Qt::Checked);

    run(L"fn onChange s e = append seen #(e.RowIndex, e.ColumnIndex)\n"
        L"dotNet.addEventHandler dg \"CellValueChanged\" onChange\n"
        L"dg.Rows.Item[1].Cells.Item[0].Value = \"tile.png\"");
    EXPECT_EQ(t->item(1, 0)->text(), QString("tile.png"));
    EXPECT_EQ(run(L"seen"), L"#(#(1, 0))");
    run(L"dg.Rows.RemoveAt 0");
    EXPECT_EQ(run(L"#(dg.Rows.Count, dg.Rows.Item[0].Index, dg.Rows.Item[0].Cells.Item[0].Value)"),
              L"#(1, 0, \"tile.png\")");
    EXPECT_EQ(t->rowCount(), 1);
}

TEST_F(DataGrid, TheUsersEditsReachTheCells) {
    run(L"fn onChange s e = append seen (s.Rows.Item[e.RowIndex].Cells.Item[e.ColumnIndex].Value)\n"
        L"dotNet.addEventHandler dg \"CellValueChanged\" onChange; form.Show()");
    QTableWidget* t = table();
    ASSERT_TRUE(t);
    // Typed into the first row, then into the row for new entries, which becomes a row.
    t->item(0, 0)->setText("oak.png");
    t->item(2, 0)->setText("new.png");
    t->item(1, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(run(L"#(dg.Rows.Count, dg.Rows.Item[0].Cells.Item[0].Value, "
                  L"dg.Rows.Item[2].Cells.Item[0].Value, dg.Rows.Item[1].Cells.Item[1].Value, "
                  L"seen)"),
              L"#(4, \"oak.png\", \"new.png\", true, #(\"oak.png\", \"new.png\", true))");
    EXPECT_EQ(t->rowCount(), 4);
}

TEST_F(DataGrid, BadIndicesAndRowsWithoutColumnsAreRefused) {
    struct Case {
        const wchar_t* script;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"dg.Rows.Item[3]", L"Index was out of range."},
        {L"dg.Rows.Item[0].Cells.Item[2]", L"Index was out of range."},
        {L"dg.Columns.Add use", L"already belongs to the DataGridView"},
        {L"(dotNetObject \"DataGridView\").Rows.Add()", L"control has no columns"},
        {L"dg.Rows.Add #(1, 2, 3)", L"more values than"},
    };
    for (const Case& c : cases) {
        const std::wstring error = run_script(c.script).error;
        EXPECT_NE(error.find(c.error), std::wstring::npos) << narrow(c.script) << "\n"
                                                           << narrow(error);
    }
}

}  // namespace
