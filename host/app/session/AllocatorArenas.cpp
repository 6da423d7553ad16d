#include "host/app/session/AllocatorArenas.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstddef>

namespace {

using AllocatorControl = int (*)(const char* name, void* oldValue, std::size_t* oldSize,
                                 void* newValue, std::size_t newSize);

}  // namespace

void OpenAllocatorArenasUnderAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return;
    }
    // Looked up rather than linked: the program links the allocator without naming it, so that
    // builds without it (the sanitizers') stay the same.
    const auto control = reinterpret_cast<AllocatorControl>(dlsym(RTLD_DEFAULT, "mallctl"));
    if (control == nullptr) {
        return;
    }
    unsigned arenas = 0;
    unsigned own = 0;
    std::size_t size = sizeof arenas;
    if (control("opt.narenas", &arenas, &size, nullptr, 0) != 0) {
        return;
    }
    size = sizeof own;
    if (control("thread.arena", &own, &size, nullptr, 0) != 0) {
        return;
    }
    // Moving this thread to an arena opens it; then back to its own.
    for (unsigned arena = 0; arena < arenas; ++arena) {
        unsigned index = arena;
        control("thread.arena", nullptr, nullptr, &index, sizeof index);
    }
    control("thread.arena", nullptr, nullptr, &own, sizeof own);
}
