#include "host/maxscript/NativeStack.h"

#include <algorithm>
#include <cstddef>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace mxs::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kInstrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kInstrumented = true;
#else
constexpr bool kInstrumented = false;
#endif
#else
constexpr bool kInstrumented = false;
#endif

// Kept free below the deepest call: parsing an expression nested as deeply as the parser takes
// used about 600 KiB of stack, a short regular expression match may use up to 1 MiB, and a
// call level's own expressions some tens of KiB. Instrumented builds have larger frames.
constexpr std::size_t kReserve = (kInstrumented ? 4 : 2) * std::size_t{1024 * 1024};
// A stack reported larger than this (the main thread without a size limit) is taken as this
// large: the mapping below it may be another one.
constexpr std::size_t kLargestStackTrusted = std::size_t{256} << 20;

// What native_stack_nearly_full keeps free: a few levels of the parser's recursion.
constexpr std::size_t kMargin = (kInstrumented ? 256 : 128) * std::size_t{1024};

struct Stack {
    std::uintptr_t high = 0;  // 0: not known
    std::size_t usable = 0;
};

Stack this_threads_stack() {
    Stack stack;
#if defined(__linux__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) {
        return stack;
    }
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    if (known && size != 0) {
        stack.high = reinterpret_cast<std::uintptr_t>(low) + size;
        stack.usable = std::min(size, kLargestStackTrusted);
    }
#endif
    return stack;
}

}  // namespace

std::uintptr_t native_stack_floor() {
    const Stack stack = this_threads_stack();
    if (stack.high == 0) {
        return 0;
    }
    // A small stack (a worker's) keeps half of itself for the native work instead.
    return stack.high - stack.usable + std::min(kReserve, stack.usable / 2);
}

bool native_stack_nearly_full() {
    thread_local const std::uintptr_t bottom = [] {
        const Stack stack = this_threads_stack();
        return stack.high == 0 ? 0
                               : stack.high - stack.usable + std::min(kMargin, stack.usable / 4);
    }();
    return below_stack_floor(bottom);
}

}  // namespace mxs::detail
