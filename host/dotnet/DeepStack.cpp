#include "host/dotnet/DeepStack.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <exception>
#include <string>

#include "host/dotnet/NetValue.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

// Inputs up to this length match on the caller's stack, when enough of it is left.
constexpr std::size_t kShortInput = 1000;
// A repeated alternation over 1 Mi characters took about 750 bytes of memory per character
// (stack and match state together); 2 KiB of stack per character leaves room for the larger
// frames of instrumented builds. Only the pages used are ever committed.
constexpr std::size_t kStackBytesPerCharacter = 2048;
constexpr std::size_t kDeepStackBytes =
    (kLongestRegexInput + kShortInput) * kStackBytesPerCharacter;
// Kept free below the floor on the large stack: the frames a pattern of the largest size the
// standard library compiles (100,000 states) makes without reading a character.
constexpr std::size_t kDeepStackMargin = std::size_t{256} << 20;
// On the caller's stack: short inputs of short patterns, with this much kept free and at least
// as much again to use, else the large stack is taken.
constexpr std::size_t kCallerStackMargin = std::size_t{2} << 20;

thread_local std::uintptr_t floor_address = 0;

std::uintptr_t here() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The lowest address of the calling thread's stack (0 when unknown).
std::uintptr_t stack_low_end() {
    return calling_thread_stack().low;
}

// Runs `work` with `floor` as deep_stack_floor(), restoring the caller's floor afterwards (a
// regular expression may run inside another's callback).
void run_with_floor(std::uintptr_t floor, const std::function<void()>& work) {
    struct Restore {
        std::uintptr_t saved = floor_address;
        ~Restore() { floor_address = saved; }
    } restore;
    floor_address = floor;
    work();
}

struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void run_job(Job& job) {
    try {
        run_with_floor(stack_low_end() + kDeepStackMargin, *job.work);
    } catch (...) {
        job.failure = std::current_exception();
    }
}

// Runs the job to its end on a new thread with `bytes` of stack, of which only the pages used
// are ever committed; false when no such thread could be made.
bool run_on_large_stack(Job& job, std::size_t bytes) {
#ifdef _WIN32
    // Without the flag, Windows would commit the whole size at once.
    auto start = [](LPVOID arg) -> DWORD {
        run_job(*static_cast<Job*>(arg));
        return 0;
    };
    const HANDLE thread =
        CreateThread(nullptr, bytes, start, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        return false;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    auto start = [](void* arg) -> void* {
        run_job(*static_cast<Job*>(arg));
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, start, &job);
    pthread_attr_destroy(&attr);
    if (failed != 0) {
        return false;
    }
    pthread_join(thread, nullptr);
#endif
    return true;
}

}  // namespace

void with_stack_for(std::size_t input_length, const std::function<void()>& work, bool watched) {
    if (input_length > kLongestRegexInput) {
        throw NetException{L"The input is longer than the " + std::to_wstring(kLongestRegexInput) +
                           L" characters regular expressions take here."};
    }
    const std::uintptr_t low = stack_low_end();
    if ((input_length <= kShortInput || watched) && low != 0 &&
        here() > low + 2 * kCallerStackMargin) {
        try {
            run_with_floor(low + kCallerStackMargin, work);
            return;
        } catch (const DeepStackExhausted&) {
            // A long input, or a deeply nested pattern: the large stack may hold it.
        }
    }
    Job job{&work, nullptr};
    if (!run_on_large_stack(job, kDeepStackBytes + kDeepStackMargin)) {
        throw NetException{L"Insufficient memory to continue the execution of the program."};
    }
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

std::uintptr_t deep_stack_floor() {
    return floor_address;
}

bool deep_stack_exhausted() {
    return here() < floor_address;
}

void raise_deep_stack_exhausted(const wchar_t* what) {
    DeepStackExhausted e;
    e.message = std::wstring(what) +
                L" needs more stack than it has here: the pattern nests too deeply for an "
                L"input this long.";
    throw e;
}

void check_deep_stack(const wchar_t* what) {
    if (deep_stack_exhausted()) {
        raise_deep_stack_exhausted(what);
    }
}

}  // namespace dotnet
