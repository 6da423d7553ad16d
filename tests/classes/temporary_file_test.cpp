// Temporary files of the host application's writers go away when the process is ended by any
// signal that can be caught.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "host/files/TemporaryFiles.h"
#include "tests/support/scene_test_files.h"

namespace {

TEST(TemporaryFile, AnInterruptRemovesTheFilesStillRegistered) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                             SIGABRT, SIGXCPU, SIGRTMIN}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const std::string writing = folder.File(".picture.png.tmp");
        const std::string finished = folder.File("finished.png");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};  // SIGQUIT and SIGABRT would write one
            setrlimit(RLIMIT_CORE, &noCore);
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

// A handler the process had before still runs, after the files are gone.
TEST(TemporaryFile, AHandlerInstalledBeforeStillRuns) {
    TempFolder folder;
    const std::string writing = folder.File(".scene.json.tmp");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGUSR2, [](int) { _exit(7); });
        WriteText(writing, "half a scene");
        const TemporaryFile inProgress(writing);
        raise(SIGUSR2);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_FALSE(std::filesystem::exists(writing));
}

}  // namespace
