#include "host/dotnet/ScriptClock.h"

#include "maxscript/maxscript.h"

namespace dotnet {

namespace {

// The one signal bit that asks for no stop: the host's poll request (request_script_poll).
// Every other bit is an interrupt, once or held until cleared (a reached time limit).
constexpr int kPollRequest = 0x40000000;

}  // namespace

bool script_interrupt_requested() {
    return (MAXScript_signals.load(std::memory_order_relaxed) & ~kPollRequest) != 0;
}

void stop_if_script_interrupted() {
    // Answered as the interpreter's safe point answers it: a one-time interrupt is taken by
    // this stop, a held stop stays for every later check.
    if (script_interrupt_requested()) {
        MAXScript_signals.fetch_and(~MAXScript_interrupt);
        throw SignalException();
    }
}

}  // namespace dotnet
