// Threads that allocate for the first time once an address-space limit is used up (the image
// library's pool, render workers started late) must get memory or a null pointer from the
// allocator, never a crash: the program opens the allocator's arenas while there is room.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/app/session/AllocatorArenas.h"
#include "tests/support/address_space.h"

namespace {

std::atomic<bool> release{false};

// Allocates, then stays until released, so that every thread started holds an arena.
void* AllocateAndStay(void*) {
    // Kept until all are made, so that the compiler cannot drop an allocation freed at once.
    void* blocks[64];
    for (std::size_t k = 0; k < 64; ++k) {
        blocks[k] = std::malloc(16 + 8 * k);
    }
    for (void* block : blocks) {
        std::free(block);
    }
    while (!release.load()) {
        sched_yield();
    }
    return nullptr;
}

// Under a limit, uses the address space up but for a megabyte, then starts more threads
// than the allocator has arenas, on small stacks that fit in what is left, each allocating at
// once.
[[noreturn]] void AllocateOnThreadsStartedOnceAddressSpaceIsUsedUp() {
    if (!LimitAddressSpaceTo(std::size_t{256} << 20)) {
        _exit(2);
    }
    OpenAllocatorArenasUnderAddressSpaceLimit();
    // The allocator opens up to four arenas per core.
    const unsigned count = 4 * std::max(1u, std::thread::hardware_concurrency()) + 4;
    std::vector<pthread_t> threads;
    threads.reserve(count);
    UseUpAddressSpaceBut(std::size_t{1} << 20);
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, std::size_t{64} << 10);
    for (unsigned i = 0; i < count; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &small, AllocateAndStay, nullptr) == 0) {
            threads.push_back(thread);
        }
    }
    release = true;
    for (pthread_t thread : threads) {
        pthread_join(thread, nullptr);
    }
    // None started: the test shows nothing.
    _exit(threads.empty() ? 3 : 0);
}

TEST(AllocatorArenasDeathTest, FirstAllocationsOnThreadsAfterTheAddressSpaceIsUsedUpDoNotCrash) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit leaves the sanitizers no room";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AllocateOnThreadsStartedOnceAddressSpaceIsUsedUp(), ::testing::ExitedWithCode(0),
                "");
}

}  // namespace
