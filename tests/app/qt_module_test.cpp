// The Qt module as a program that does not link Qt meets it: one call (StartQtForms, the hook
// the .NET bridge makes when a script first names a Forms type) loads the module, starts Qt
// offscreen and makes Windows Forms usable in scripts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/app/session/QtModule.h"
#include "tests/support/script_test_support.h"

namespace {

bool Loaded(const char* file) {
    void* handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

const wchar_t* kButton =
    L"b = dotNetObject \"System.Windows.Forms.Button\"\n"
    L"b.Text = \"Add Bitmaps\"\n"
    L"b.Text\n";

TEST(QtModule, OneCallMakesFormsUsableInScripts) {
    ASSERT_FALSE(Loaded(kQtModuleFile));
    ASSERT_FALSE(Loaded("libQt6Widgets.so.6"));
    EXPECT_NE(run_script(kButton).error, L"");

    StartQtForms();
    StartQtForms();  // once is enough; again does nothing
    EXPECT_TRUE(Loaded(kQtModuleFile));
    EXPECT_TRUE(Loaded("libQt6Widgets.so.6"));
    const ScriptRun run = run_script(kButton);
    EXPECT_EQ(run.error, L"");
    EXPECT_EQ(run.result, L"\"Add Bitmaps\"");
}

}  // namespace
