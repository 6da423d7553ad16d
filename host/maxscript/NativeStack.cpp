#include "host/maxscript/NativeStack.h"

#include <algorithm>
#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <pthread.h>
#endif

#include "standin/ScriptRuntime.h"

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
    const ThreadStackBounds bounds = calling_thread_stack();
    if (bounds.high > bounds.low && bounds.low != 0) {
        stack.high = bounds.high;
        stack.usable =
            std::min(static_cast<std::size_t>(bounds.high - bounds.low), kLargestStackTrusted);
    }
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

// Asked once per thread: for Linux's main thread the C library reads the process's memory map
// to answer.
ThreadStackBounds calling_thread_stack() {
    thread_local const ThreadStackBounds bounds = [] {
        ThreadStackBounds out;
#if defined(_WIN32)
        // The whole reservation, of which the system commits pages as the stack grows; its
        // lowest pages are the guard whose touch is the overflow, which every floor lies above.
        ULONG_PTR low = 0;
        ULONG_PTR high = 0;
        GetCurrentThreadStackLimits(&low, &high);
        out.low = low;
        out.high = high;
#elif defined(__linux__)
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) {
            return out;
        }
        void* low = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &low, &size) == 0 && size != 0) {
            out.low = reinterpret_cast<std::uintptr_t>(low);
            out.high = out.low + size;
        }
        pthread_attr_destroy(&attr);
#endif
        return out;
    }();
    return bounds;
}
