// The Qt module as a program that does not link Qt meets it: one call (StartQtForms, the hook
// the .NET bridge makes when a script first names a Forms type) loads the module, starts Qt
// offscreen and makes Windows Forms usable in scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/app/session/QtModule.h"
#include "tests/support/script_test_support.h"

namespace {

// Whether a file whose name starts with prefix is mapped into the process (a library's file
// name goes on past its soname: libQt6Widgets.so.6.4.2).
bool Loaded(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

const wchar_t* kButton =
    L"b = dotNetObject \"System.Windows.Forms.Button\"\n"
    L"b.Text = \"Add Bitmaps\"\n"
    L"b.Text\n";

TEST(QtModule, OneCallMakesFormsUsableInScripts) {
    ASSERT_FALSE(Loaded(kQtModuleFile));
    ASSERT_FALSE(Loaded("libQt6Widgets.so"));
    EXPECT_NE(run_script(kButton).error, L"");

    StartQtForms();
    StartQtForms();  // once is enough; again does nothing
    EXPECT_TRUE(Loaded(kQtModuleFile));
    EXPECT_TRUE(Loaded("libQt6Widgets.so"));
    const ScriptRun run = run_script(kButton);
    EXPECT_EQ(run.error, L"");
    EXPECT_EQ(run.result, L"\"Add Bitmaps\"");
}

}  // namespace
