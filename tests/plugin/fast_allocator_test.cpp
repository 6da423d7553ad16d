// The programs that run the texture-manager window link jemalloc without calling it, so nothing
// but the lookup order makes it the process's malloc: a linker that drops unused libraries, or a
// library ahead of it that defines malloc, would quietly bring glibc's allocator back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef KALEIDRA_FAST_ALLOCATOR
// The file of the shared object that defines `symbol` first in the process's lookup order, the
// definition every library loaded later (the plug-in, Qt) is bound to.
std::string DefiningObject(const char* symbol) {
    void* address = dlsym(RTLD_DEFAULT, symbol);
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}
#endif

TEST(FastAllocator, EveryAllocationFunctionIsJemallocs) {
#ifndef KALEIDRA_FAST_ALLOCATOR
    GTEST_SKIP() << "built with sanitizers, which bring their own allocator";
#else
    for (const char* symbol : {"malloc", "free", "calloc", "realloc", "posix_memalign"}) {
        EXPECT_NE(DefiningObject(symbol).find("libjemalloc"), std::string::npos)
            << symbol << " comes from " << DefiningObject(symbol);
    }
#endif
}

}  // namespace
