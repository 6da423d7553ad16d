#include "host/classes/modules/AddressSpaceRoom.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Threads a library may start while it loads, each on a stack of the default size: the logging
// library below the image library starts a pool of four on two cores; counted as one per core
// where there are more, as a pool may be sized by the cores.
std::uint64_t ThreadsStartedWhileLoading() {
    return std::max(4u, std::thread::hardware_concurrency());
}

// What initialisers allocate on the heap while they load (tables of names, locale data), with
// room for the malloc arena a loading thread opens.
constexpr std::uint64_t kHeapWhileLoading = 48u << 20;

class ElfFile {
public:
    explicit ElfFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ElfFile() {
        if (fd >= 0) {
            close(fd);
        }
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    bool Read(std::uint64_t offset, void* into, std::size_t size) const {
        return fd >= 0 &&
               pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    }

    std::string String(std::uint64_t offset) const {
        std::string text;
        char chunk[256];
        while (text.size() < 4096) {
            const ssize_t got =
                fd < 0 ? -1 : pread(fd, chunk, sizeof chunk, static_cast<off_t>(offset));
            if (got <= 0) {
                return text;
            }
            const std::size_t length = static_cast<std::size_t>(got);
            const std::size_t ends = strnlen(chunk, length);
            text.append(chunk, ends);
            if (ends < length) {
                return text;
            }
            offset += static_cast<std::uint64_t>(got);
        }
        return text;
    }

private:
    int fd;
};

// What one shared object maps and which libraries it asks for.
struct ObjectNeeds {
    std::uint64_t mapped = 0;
    std::vector<std::string> needed;
    std::vector<std::string> searchPaths;  // its run path, with $ORIGIN replaced
};

std::uint64_t PageSize() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096u;
}

std::vector<std::string> SplitPaths(const std::string& list, const std::string& origin) {
    std::vector<std::string> paths;
    std::stringstream in(list);
    for (std::string path; std::getline(in, path, ':');) {
        for (const char* token : {"$ORIGIN", "${ORIGIN}"}) {
            for (std::size_t at = path.find(token); at != std::string::npos;
                 at = path.find(token)) {
                path.replace(at, std::strlen(token), origin);
            }
        }
        if (!path.empty()) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Reads the program headers and dynamic section of a shared object of this process's kind;
// nothing for anything else.
ObjectNeeds ReadObject(const std::string& path) {
    ObjectNeeds needs;
    const ElfFile file(path);
    ElfW(Ehdr) header{};
    if (!file.Read(0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) {
        return needs;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.Read(header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)))) {
        return needs;
    }
    const std::uint64_t page = PageSize();
    std::uint64_t low = UINT64_MAX;
    std::uint64_t high = 0;
    const ElfW(Phdr)* dynamic = nullptr;
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD) {
            low = std::min<std::uint64_t>(low, segment.p_vaddr / page * page);
            high = std::max<std::uint64_t>(
                high, (segment.p_vaddr + segment.p_memsz + page - 1) / page * page);
        } else if (segment.p_type == PT_DYNAMIC) {
            dynamic = &segment;
        }
    }
    if (high <= low) {
        return needs;
    }
    needs.mapped = high - low;
    if (dynamic == nullptr) {
        return needs;
    }
    // The string table is named by its address once loaded: the load segment holding it says
    // where that lies in the file.
    const auto fileOffset = [&](std::uint64_t address) -> std::uint64_t {
        for (const ElfW(Phdr) & segment : segments) {
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                address < segment.p_vaddr + segment.p_filesz) {
                return address - segment.p_vaddr + segment.p_offset;
            }
        }
        return UINT64_MAX;
    };
    std::vector<ElfW(Dyn)> entries(std::min<std::uint64_t>(dynamic->p_filesz, 1u << 20) /
                                   sizeof(ElfW(Dyn)));
    if (!file.Read(dynamic->p_offset, entries.data(), entries.size() * sizeof(ElfW(Dyn)))) {
        return needs;
    }
    std::uint64_t strings = UINT64_MAX;
    for (const ElfW(Dyn) & entry : entries) {
        if (entry.d_tag == DT_STRTAB) {
            strings = fileOffset(entry.d_un.d_ptr);
        }
    }
    if (strings == UINT64_MAX) {
        return needs;
    }
    const std::string origin = fs::path(path).parent_path().string();
    for (const ElfW(Dyn) & entry : entries) {
        if (entry.d_tag == DT_NULL) {
            break;
        }
        if (entry.d_tag == DT_NEEDED) {
            needs.needed.push_back(file.String(strings + entry.d_un.d_val));
        } else if (entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) {
            for (std::string& folder :
                 SplitPaths(file.String(strings + entry.d_un.d_val), origin)) {
                needs.searchPaths.push_back(std::move(folder));
            }
        }
    }
    return needs;
}

struct Loaded {
    std::set<std::string> names;       // file names of the objects loaded
    std::vector<std::string> folders;  // and their folders, where the loader found them
};

Loaded LoadedObjects() {
    Loaded loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& into = *static_cast<Loaded*>(data);
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                const fs::path file(info->dlpi_name);
                into.names.insert(file.filename().string());
                const std::string folder = file.parent_path().string();
                if (!folder.empty() && std::find(into.folders.begin(), into.folders.end(),
                                                 folder) == into.folders.end()) {
                    into.folders.push_back(folder);
                }
            }
            return 0;
        },
        &loaded);
    return loaded;
}

std::string FindLibrary(const std::string& name, const std::vector<std::string>& folders) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        const fs::path candidate = fs::path(folder) / name;
        if (fs::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return {};
}

std::uint64_t DefaultThreadStack() {
    pthread_attr_t attributes;
    std::size_t size = 8u << 20;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}

std::uint64_t MappedNow() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return static_cast<std::uint64_t>(pages) * PageSize();
}

}  // namespace

std::uint64_t MappingSizeOfModule(const std::string& path) {
    Loaded loaded = LoadedObjects();
    // Where the loader looks after an object's own run path: LD_LIBRARY_PATH, the folders it
    // found the loaded libraries in (the system's among them), then the default folders.
    std::vector<std::string> common;
    if (const char* libraryPath = std::getenv("LD_LIBRARY_PATH")) {
        common = SplitPaths(libraryPath, "");
    }
    common.insert(common.end(), loaded.folders.begin(), loaded.folders.end());
    for (const char* folder : {"/lib", "/usr/lib", "/lib64", "/usr/lib64"}) {
        common.emplace_back(folder);
    }

    std::uint64_t total = 0;
    std::set<std::string> seen = loaded.names;
    std::vector<std::string> pending{path};
    seen.insert(fs::path(path).filename().string());
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        ObjectNeeds needs = ReadObject(file);
        total += needs.mapped;
        needs.searchPaths.insert(needs.searchPaths.end(), common.begin(), common.end());
        for (const std::string& name : needs.needed) {
            if (!seen.insert(name).second) {
                continue;
            }
            const std::string found = FindLibrary(name, needs.searchPaths);
            if (!found.empty()) {
                pending.push_back(found);
            }
        }
    }
    return total;
}

std::optional<AddressSpaceShortfall> AddressSpaceShortfallLoading(const std::string& path) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    const std::uint64_t mapped = MappedNow();
    AddressSpaceShortfall shortfall;
    shortfall.left = limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
    shortfall.needed = MappingSizeOfModule(path) +
                       ThreadsStartedWhileLoading() * DefaultThreadStack() + kHeapWhileLoading;
    if (shortfall.needed <= shortfall.left) {
        return std::nullopt;
    }
    return shortfall;
}
