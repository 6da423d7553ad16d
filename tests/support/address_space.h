// For tests of what happens when an address-space limit (ulimit -v) is used up: set one a little
// above what the process maps, then map the rest so that nothing is left.
#pragma once

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

// Bytes the process maps now.
inline std::size_t MappedNow() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Limits the address space to room bytes more than the process maps now.
inline bool LimitAddressSpaceTo(std::size_t room) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = MappedNow() + room;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Maps address space until only left bytes are free under the limit, in one piece, the rest
// taken largest pieces first.
inline void UseUpAddressSpaceBut(std::size_t left) {
    void* kept =
        left == 0 ? MAP_FAILED : mmap(nullptr, left, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    for (std::size_t piece = std::size_t{64} << 20; piece >= 4096; piece /= 2) {
        while (mmap(nullptr, piece, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                    0) != MAP_FAILED) {
        }
    }
    if (kept != MAP_FAILED) {
        munmap(kept, left);
    }
}
