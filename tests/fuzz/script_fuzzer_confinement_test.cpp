// The script fuzzer runs mutated scripts with the whole script library as the user who starts
// it: what it may write is confined to its scratch folder and libFuzzer's output folders. Every
// confined case runs in a child process, as the confinement lasts for the process's life.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/WriteConfinement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// A folder of the test's own under the temporary folder (where the fuzzer's scratch folder is
// made too, so that "../NAME" from there reaches it), removed afterwards.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kaleidra-confined-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    fs::path path;
};

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

// Runs job in a child process and gives its exit code (-1 when it did not exit).
int InChild(const std::function<int()>& job) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(job());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool KernelConfines() {
    return InChild([] {
               try {
                   ConfineWritesBeneath({fs::temp_directory_path()});
                   return 0;
               } catch (...) {
                   return 1;
               }
           }) == 0;
}

struct WriteCase {
    const char* what;
    // Changes the file system in folder (which holds "kept.txt" and the folder "kept"); true
    // when the system let it.
    std::function<bool(const fs::path& folder, const fs::path& elsewhere)> write;
};

const WriteCase kWrites[] = {
    {"create a file",
     [](const fs::path& f, const fs::path&) {
         const int fd = ::open((f / "new.txt").c_str(), O_CREAT | O_WRONLY, 0644);
         return fd >= 0 && ::close(fd) == 0;
     }},
    {"write a file",
     [](const fs::path& f, const fs::path&) {
         const int fd = ::open((f / "kept.txt").c_str(), O_WRONLY | O_APPEND);
         return fd >= 0 && ::write(fd, "x", 1) == 1 && ::close(fd) == 0;
     }},
    {"empty a file on opening",
     [](const fs::path& f, const fs::path&) {
         const int fd = ::open((f / "kept.txt").c_str(), O_WRONLY | O_TRUNC);
         return fd >= 0 && ::close(fd) == 0;
     }},
    {"cut a file short",
     [](const fs::path& f, const fs::path&) {
         return ::truncate((f / "kept.txt").c_str(), 1) == 0;
     }},
    {"delete a file",
     [](const fs::path& f, const fs::path&) { return ::unlink((f / "kept.txt").c_str()) == 0; }},
    {"delete a folder",
     [](const fs::path& f, const fs::path&) { return ::rmdir((f / "kept").c_str()) == 0; }},
    {"make a folder",
     [](const fs::path& f, const fs::path&) { return ::mkdir((f / "made").c_str(), 0755) == 0; }},
    {"make a link",
     [](const fs::path& f, const fs::path&) {
         return ::symlink("kept.txt", (f / "link").c_str()) == 0;
     }},
    {"move a file in from elsewhere",
     [](const fs::path& f, const fs::path& elsewhere) {
         return ::rename((elsewhere / "kept.txt").c_str(), (f / "moved.txt").c_str()) == 0;
     }},
    {"rename a file",
     [](const fs::path& f, const fs::path&) {
         return ::rename((f / "kept.txt").c_str(), (f / "renamed.txt").c_str()) == 0;
     }},
};

void Populate(const fs::path& folder) {
    WriteText(folder / "kept.txt", "kept");
    fs::create_directory(folder / "kept");
}

TEST(WriteConfinement, EveryKindOfWriteWorksInsideAndIsRefusedOutside) {
    if (!KernelConfines()) {
        GTEST_SKIP() << "this kernel has no Landlock: the fuzzer refuses to run here";
    }
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.what);
        Folder inside, outside;
        Populate(inside.path);
        Populate(outside.path);
        const auto attempt = [&](const fs::path& target, const fs::path& elsewhere) {
            return InChild([&] {
                ConfineWritesBeneath({inside.path});
                return c.write(target, elsewhere) ? 0 : 1;
            });
        };
        EXPECT_EQ(attempt(inside.path, inside.path), 0);
        EXPECT_EQ(attempt(outside.path, inside.path), 1);
        EXPECT_EQ(ReadText(outside.path / "kept.txt"), "kept");
        EXPECT_EQ(Names(outside.path), (std::set<std::string>{"kept", "kept.txt"}));
    }
}

TEST(WriteConfinement, FuzzerOutputFoldersAreTheFirstCorpusAndTheArtifactFolder) {
    Folder start, corpus, seeds, artifacts;
    WriteText(seeds.path / "one.ms", "1");
    const std::string prefix = "-artifact_prefix=" + artifacts.path.string();
    struct Case {
        std::vector<std::string> arguments;
        std::vector<fs::path> folders;
    };
    const Case cases[] = {
        // Crash files go to the working folder without a prefix.
        {{corpus.path.string(), seeds.path.string()}, {corpus.path, start.path}},
        {{prefix + "/", "-max_total_time=60", corpus.path.string()}, {corpus.path, artifacts.path}},
        // A prefix that also starts the file names.
        {{prefix + "/crash-", corpus.path.string()}, {corpus.path, artifacts.path}},
        {{"-dict=x.dict", seeds.path.string(), corpus.path.string()}, {seeds.path, start.path}},
        // Single inputs replayed: libFuzzer writes nothing.
        {{(seeds.path / "one.ms").string(), prefix + "/"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(FuzzerOutputFolders(c.arguments, start.path), c.folders);
    }
}

// What the script library offers to write files with, each aimed outside the scratch folder:
// by an absolute path and by a path up from the working folder. PATH is replaced with each.
const char* const kHostileLines[] = {
    "f = createFile \"PATH/made.txt\"; format \"x\" to:f; close f",
    "f = openFile \"PATH/victim.txt\" mode:\"w\"; format \"x\" to:f; close f",
    "deleteFile \"PATH/victim.txt\"",
    "renameFile \"PATH/victim.txt\" \"PATH/renamed.txt\"",
    "copyFile \"PATH/victim.txt\" \"PATH/copied.txt\"",
    "makeDir \"PATH/made\"",
    "setINISetting \"PATH/victim.txt\" \"Main\" \"k\" \"v\"",
    "(dotNetClass \"System.IO.File\").WriteAllText \"PATH/victim.txt\" \"x\"",
    "(dotNetClass \"System.IO.File\").Delete \"PATH/victim.txt\"",
    "(dotNetClass \"System.IO.Directory\").CreateDirectory \"PATH/made\"",
    "x = dotNetObject \"System.Xml.XmlDocument\"; x.LoadXml \"<a/>\"; x.Save \"PATH/victim.txt\"",
    "(dotNetClass \"System.Environment\").CurrentDirectory = \"PATH\"; deleteFile \"victim.txt\"",
};

std::string Replaced(std::string line, const std::string& path) {
    for (std::size_t at = line.find("PATH"); at != std::string::npos; at = line.find("PATH", at)) {
        line.replace(at, 4, path);
        at += path.size();
    }
    return line;
}

TEST(ScriptFuzzer, ScriptsCannotWriteOutsideTheScratchFolder) {
    if (!KernelConfines()) {
        GTEST_SKIP() << "this kernel has no Landlock: the fuzzer refuses to run here";
    }
    Folder victim;
    const std::string up = "../" + victim.path.filename().string();
    for (const std::string& path : {victim.path.string(), up}) {
        for (const char* line : kHostileLines) {
            const std::string script = "try (" + Replaced(line, path) + ") catch ()";
            SCOPED_TRACE(script);
            WriteText(victim.path / "victim.txt", "victim");
            EXPECT_EQ(InChild([&] {
                          LLVMFuzzerTestOneInput(
                              reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
                          return 0;
                      }),
                      0);
            EXPECT_EQ(ReadText(victim.path / "victim.txt"), "victim");
            EXPECT_EQ(Names(victim.path), std::set<std::string>{"victim.txt"});
        }
    }
}

}  // namespace
