/*
 * Gives a fuzzer a scratch working folder and confines the process's file-system writes with
 * Landlock to chosen folders plus /dev/null. ScratchFolder's constructor makes the folder in the
 * temporary folder and forks a helper that removes it once the process's end closes a pipe. The
 * constructor then enters and empties the folder through Reset. FuzzerOutputFolders picks the
 * corpus and artifact folders from the fuzzer's arguments for ConfineWritesBeneath.
 * KernelCanConfineWrites lets a caller test for Landlock before relying on it.
 */
#include "fuzz/WriteConfinement.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

// Newer kernels handle more rights than this system's header names.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace {

std::runtime_error SystemFailure(const std::string& what) {
    // Reads errno when called, so it must come before any call that could overwrite errno.
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Every right that changes the file system, as far as the running kernel knows them.
std::uint64_t WriteRights(long abi) {
    std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                           LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                           LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                           LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                           LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // The kernel refuses a ruleset that names a right it does not handle, so each later right is
    // added only from the ABI version that introduced it.
    if (abi >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;  // renames and links across folders
    }
    if (abi >= 3) {
        rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    return rights;
}

void AllowBeneath(int ruleset, const fs::path& path, std::uint64_t rights) {
    // O_PATH gives a descriptor that only names the folder for the rule, without opening it for
    // reading or writing.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        throw SystemFailure("cannot open " + path.string() + " to allow writes beneath it");
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    const long added =
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    // Saved because close may change errno, and restored before SystemFailure reads it.
    const int error = errno;
    ::close(fd);
    if (added != 0) {
        errno = error;
        throw SystemFailure("cannot allow writes beneath " + path.string());
    }
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw SystemFailure("cannot make a folder like " + pattern);
    }
    path = pattern;
    int ends[2];
    // Close-on-exec keeps programs that this process starts from inheriting the write end, which
    // would hold off the helper's end of file.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw SystemFailure("cannot make a pipe");
    }
    const pid_t helper = ::fork();
    if (helper < 0) {
        throw SystemFailure("cannot start the scratch folder's remover");
    }
    if (helper == 0) {
        // Waits for the end of the process (the pipe's last writer), then removes the folder.
        // An interrupt from the terminal reaches both; this one must outlive the other.
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGHUP, SIG_IGN);
        ::close(ends[1]);
        char byte = 0;
        for (;;) {
            const ssize_t got = ::read(ends[0], &byte, 1);
            // End of file comes only once every write end is closed. A read interrupted by a
            // signal is retried, and any other error also ends the wait.
            if (got == 0 || (got < 0 && errno != EINTR)) {
                break;
            }
        }
        std::error_code ignored;
        fs::remove_all(path, ignored);
        ::_exit(0);
    }
    ::close(ends[0]);
    remover = ends[1];
    Reset();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Leaves the folder first, so that the process's working folder is not the one the remover
    // deletes.
    fs::current_path(fs::temp_directory_path(), ignored);
    ::close(remover);
}

void ScratchFolder::Reset() const {
    fs::current_path(path);
    // An input may have taken the rights to enter or list a folder it made: give them back
    // before emptying it.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Symlinks are passed over, so permissions change only on folders inside the scratch
        // folder and never on a link's target.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    // These overloads throw std::filesystem::filesystem_error on a failure, whereas the loop above
    // just stops at its first error.
    for (const auto& entry : fs::directory_iterator(path)) {
        fs::remove_all(entry.path());
    }
}

bool KernelCanConfineWrites() {
    // The version query returns the Landlock ABI, 1 or more, or a negative value when the kernel
    // lacks Landlock.
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

void ConfineWritesBeneath(const std::vector<fs::path>& folders) {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        throw SystemFailure("this kernel cannot confine the fuzzer's writes (Landlock)");
    }
    const std::uint64_t rights = WriteRights(abi);
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = rights;
    const long made = ::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0);
    if (made < 0) {
        throw SystemFailure("cannot make the fuzzer's write rules");
    }
    const int ruleset = static_cast<int>(made);
    try {
        for (const fs::path& folder : folders) {
            AllowBeneath(ruleset, folder, rights);
        }
        // Writing to /dev/null discards, whoever does it.
        AllowBeneath(ruleset, "/dev/null", LANDLOCK_ACCESS_FS_WRITE_FILE);
        // The kernel refuses landlock_restrict_self to an unprivileged process unless no_new_privs
        // is set first.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            throw SystemFailure("cannot drop the right to gain privileges");
        }
        // From here on, writes outside the allowed folders and /dev/null fail for this thread and
        // for the processes it starts.
        if (::syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) {
            throw SystemFailure("cannot confine the fuzzer's writes");
        }
    } catch (...) {
        ::close(ruleset);
        // The ruleset descriptor is closed on both paths. Once the confinement is applied, it no
        // longer depends on that descriptor.
        throw;
    }
    ::close(ruleset);
}

// Example: with the arguments -artifact_prefix=out/crash-, corpus and seeds, where both are
// existing folders, the result is the absolute corpus folder and <current folder>/out. Seeds is
// passed over because only the first folder argument counts. With no folder argument the list is
// empty.
std::vector<fs::path> FuzzerOutputFolders(const std::vector<std::string>& arguments,
                                          const fs::path& startFolder) {
    std::vector<fs::path> folders;
    fs::path artifacts = startFolder;
    for (const std::string& argument : arguments) {
        static const std::string prefixOption = "-artifact_prefix=";
        if (argument.compare(0, prefixOption.size(), prefixOption) == 0) {
            // A folder and the start of the files' names, which may be empty ("out/").
            artifacts = fs::absolute(argument.substr(prefixOption.size())).parent_path();
        } else if (argument.empty() || argument[0] != '-') {
            std::error_code error;
            if (folders.empty() && fs::is_directory(argument, error)) {
                folders.push_back(fs::absolute(argument));
            }
        }
    }
    // The artifacts folder is added only alongside a corpus folder.
    if (!folders.empty()) {
        folders.push_back(artifacts);
    }
    return folders;
}
