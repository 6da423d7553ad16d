#include "host/classes/modules/LoadableModule.h"

#include "host/classes/modules/AddressSpaceRoom.h"

#include <dlfcn.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder of the shared object (or program) that holds address.
std::string FolderOfAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code error;
    const fs::path file = fs::canonical(info.dli_fname, error);
    return error ? std::string() : file.parent_path().string();
}

std::string ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string Listed(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i];
    }
    return text;
}

// What the thread is loading, for the message of a library that fails while it loads.
thread_local const std::string* loading = nullptr;

std::terminate_handler& EarlierTerminateHandler() {
    static std::terminate_handler handler = nullptr;
    return handler;
}

// Whether an address-space limit (ulimit -v) leaves less than a thread's stack or two free.
bool AddressSpaceNearlyFull() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return false;
    }
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    constexpr rlim_t kRoom = 64u << 20;
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    return pages != 0 && used + kRoom > limit.rlim_cur;
}

// The loader runs the initialisers of the libraries a module needs, and an exception out of one
// cannot be caught: it ends the process. A library that starts threads as it loads (the logging
// library below the image library starts a pool) throws when the address space is too small for
// their stacks: that ends the command with an out-of-memory message rather than an abort.
[[noreturn]] void ReportLoadOutOfMemory() {
    bool outOfMemory = false;
    try {
        if (const std::exception_ptr e = std::current_exception()) {
            std::rethrow_exception(e);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const std::system_error& e) {
        outOfMemory = e.code() == std::errc::resource_unavailable_try_again ||
                      e.code() == std::errc::not_enough_memory;
    } catch (...) {
    }
    if (!std::current_exception()) {
        // Ended with no exception to read (a thread object dropped while an exception unwound
        // past it): out of memory when the address space is nearly used up.
        outOfMemory = AddressSpaceNearlyFull();
    }
    if (loading != nullptr && outOfMemory) {
        const std::string message = std::string(program_invocation_short_name) +
                                    ": out of memory loading " + *loading +
                                    " (a library it needs could not start its threads)\n";
        (void)!write(STDERR_FILENO, message.data(), message.size());
        _exit(1);
    }
    if (std::terminate_handler earlier = EarlierTerminateHandler()) {
        earlier();
    }
    std::abort();
}

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// A library that runs out of address space while it loads may hang or crash inside the loader
// (one fails to start its threads and waits for them in its clean-up), so under an address-space
// limit a load that would not fit is refused before it starts.
void RefuseLoadBeyondAddressSpaceLimit(const std::string& path, const std::string& what) {
    if (const auto shortfall = AddressSpaceShortfallLoading(path)) {
        throw ModuleLoadError(
            "out of memory loading " + what + " (" + path +
            "): it and the libraries it needs take about " + Megabytes(shortfall->needed) +
            " of address space and the address-space limit leaves " + Megabytes(shortfall->left));
    }
}

void* OpenReportingOutOfMemory(const std::string& path, const std::string& what) {
    static std::once_flag installed;
    std::call_once(installed,
                   [] { EarlierTerminateHandler() = std::set_terminate(ReportLoadOutOfMemory); });
    loading = &what;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    loading = nullptr;
    return module;
}

}  // namespace

std::vector<std::string> ModuleFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder :
         {FolderOfAddress(reinterpret_cast<const void*>(&ModuleFolders)), ProgramFolder()}) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

void* OpenModuleEntry(const std::string& fileName, const std::string& purpose,
                      const std::string& entry, const std::vector<std::string>& folders) {
    const std::string what = "the " + purpose + " module " + fileName;
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / fileName;
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            continue;
        }
        RefuseLoadBeyondAddressSpaceLimit(path.string(), what);
        dlerror();
        // Never closed: what the module handed out (its objects, Qt's application) lives on.
        void* module = OpenReportingOutOfMemory(path, what);
        if (module == nullptr) {
            const char* reason = dlerror();
            throw ModuleLoadError("cannot load " + what + " (" + path.string() +
                                  "): " + (reason != nullptr ? reason : "unknown error"));
        }
        void* address = dlsym(module, entry.c_str());
        if (address == nullptr) {
            dlclose(module);
            throw ModuleLoadError("cannot load " + what + " (" + path.string() +
                                  "): it does not export " + entry);
        }
        return address;
    }
    throw ModuleLoadError(
        "cannot load " + what + ": " +
        (folders.empty() ? "no folder to look in" : "not found in " + Listed(folders)));
}
