#include "host/dotnet/ScriptClock.h"

#include "maxscript/maxscript.h"

namespace dotnet {

bool script_interrupt_requested() {
    return (MAXScript_signals.load(std::memory_order_relaxed) & MAXScript_interrupt) != 0;
}

void stop_if_script_interrupted() {
    // Taken as the interpreter's safe point takes it: the request is answered by this stop.
    if (script_interrupt_requested()) {
        MAXScript_signals.fetch_and(~MAXScript_interrupt);
        throw SignalException();
    }
}

}  // namespace dotnet
