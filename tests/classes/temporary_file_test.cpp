// Temporary files of the host application's writers go away when the process is interrupted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "host/classes/files/TemporaryFiles.h"
#include "tests/support/scene_test_files.h"

namespace {

TEST(TemporaryFile, AnInterruptRemovesTheFilesStillRegistered) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string writing = folder.File(".picture.png.tmp");
        const std::string finished = folder.File("finished.png");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteText(finished, "complete");
            { const TemporaryFile done(finished); }  // unregistered: it stays
            WriteText(writing, "half a pic");
            const TemporaryFile inProgress(writing);
            raise(signal);
            _exit(0);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(std::filesystem::exists(writing));
        EXPECT_EQ(ReadText(finished), "complete");
    }
}

}  // namespace
