// FolderBrowserDialog answered by the scripted queue: with nothing queued (a script run without
// a display) it answers Cancel and keeps SelectedPath; an answer OK sets SelectedPath to the
// folder chosen; the request the presenter sees asks for a folder, titled by Description.
#include <gtest/gtest.h>

#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;

TEST(FolderBrowserDialog, CancelledWithoutAnAnswerAndChosenWithOne) {
    install_test_types();
    reset_scripted_dialogs();
    run_without_error(
        L"global fb = dotNetObject \"FolderBrowserDialog\"; fb.Description = \"Map folder\"\n"
        L"fb.SelectedPath = \"/maps\"\n"
        L"global okResult = (dotNetClass \"DialogResult\").OK");
    EXPECT_EQ(run_without_error(L"r = fb.ShowDialog(); #(r.ToString(), fb.SelectedPath)"),
              L"#(\"Cancel\", \"/maps\")");
    queue_file_dialog_answer({DialogAnswer::OK, {L"/maps/wood"}});
    EXPECT_EQ(run_without_error(L"#((fb.ShowDialog()).Equals okResult, fb.SelectedPath)"),
              L"#(true, \"/maps/wood\")");
    ASSERT_EQ(shown_file_dialogs().size(), 2U);
    EXPECT_TRUE(shown_file_dialogs()[0].choose_folder);
    EXPECT_EQ(shown_file_dialogs()[0].title, L"Map folder");
    EXPECT_EQ(shown_file_dialogs()[1].initial_directory, L"/maps");
    run_without_error(L"fb = undefined");
    reset_scripted_dialogs();
}

}  // namespace
