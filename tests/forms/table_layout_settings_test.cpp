// TableLayoutPanel.LayoutSettings reads and sets the panel's own grid: a fixed two-cell grid
// set through it refuses a third control, as the panel set directly does.
#include <gtest/gtest.h>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

TEST(TableLayoutSettings, AreThePanelsOwnGrid) {
    dotnet::forms::install_forms_types();
    run_without_error(
        L"global t = dotNetObject \"TableLayoutPanel\"; global ls = t.LayoutSettings\n"
        L"ls.ColumnCount = 2; ls.RowCount = 1; ls.GrowStyle = ls.GrowStyle.FixedSize\n"
        L"ls.ColumnStyles.Add (dotNetObject \"ColumnStyle\" (dotNetClass \"SizeType\").Percent "
        L"50)\n"
        L"for i = 1 to 2 do t.Controls.Add (dotNetObject \"Label\")");
    EXPECT_EQ(run_without_error(L"#(t.ColumnCount, t.RowCount, t.ColumnStyles.Count)"),
              L"#(2, 1, 1)");
    const std::wstring full = run_script(L"t.Controls.Add (dotNetObject \"Label\")").error;
    EXPECT_NE(full.find(L"TableLayoutPanel is full"), std::wstring::npos) << narrow(full);
    run_without_error(L"t = ls = undefined");
}

}  // namespace
