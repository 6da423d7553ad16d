// Dialog tools written as public .NET-based scripts write them, run through kaleidra script
// headless: each prints what it read back from its controls, which must match the `.expected`
// file beside it, and standard error stays empty (Qt's set-up notes included).
#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/cli_test_support.h"

namespace {

struct DialogScript {
    const char* what;  // the script's name in tests/cli/dialogs, without ".ms"
};

class CliDialogScripts : public ::testing::TestWithParam<DialogScript> {};

TEST_P(CliDialogScripts, PrintWhatTheirControlsHold) {
    const std::string base = std::string(KALEIDRA_DIALOGS_DIR) + "/" + GetParam().what;
    const TempFolder folder;
    // Without a runtime folder Qt notes on standard error that it picked one: scripts must not
    // see that note.
    const ToolRun run = RunToolInShell(
        folder, "unset XDG_RUNTIME_DIR",
        "script '" + std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json' '" + base + ".ms'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadText(base + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Tools, CliDialogScripts,
                         ::testing::Values(DialogScript{"renamer_tool"},
                                           DialogScript{"material_report"}),
                         NameFromWhat());

}  // namespace
