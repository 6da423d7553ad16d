#include "host/dotnet/DeepStack.h"

#include <pthread.h>

#include <exception>
#include <string>

#include "host/dotnet/NetValue.h"

namespace dotnet {

namespace {

// Inputs up to this length match on the caller's stack (under 1 MiB of it).
constexpr std::size_t kShortInput = 1000;
// A repeated alternation over 1 Mi characters took about 750 bytes of memory per character
// (stack and match state together); 2 KiB of stack per character leaves room for the larger
// frames of instrumented builds. Only the pages used are ever committed.
constexpr std::size_t kStackBytesPerCharacter = 2048;

struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void* run_job(void* arg) {
    auto* job = static_cast<Job*>(arg);
    try {
        (*job->work)();
    } catch (...) {
        job->failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void with_stack_for(std::size_t input_length, const std::function<void()>& work) {
    if (input_length > kLongestRegexInput) {
        throw NetException{L"The input is longer than the " + std::to_wstring(kLongestRegexInput) +
                           L" characters regular expressions take here."};
    }
    if (input_length <= kShortInput) {
        work();
        return;
    }
    Job job{&work, nullptr};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, (kLongestRegexInput + kShortInput) * kStackBytesPerCharacter);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, run_job, &job);
    pthread_attr_destroy(&attr);
    if (failed != 0) {
        throw NetException{L"Insufficient memory to continue the execution of the program."};
    }
    pthread_join(thread, nullptr);
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

}  // namespace dotnet
