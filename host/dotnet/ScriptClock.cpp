#include "host/dotnet/ScriptClock.h"

#include "standin/ScriptRuntime.h"

namespace dotnet {

bool script_interrupt_requested() {
    return script_interrupt_pending();
}

void stop_if_script_interrupted() {
    // As the interpreter's safe point answers it: a one-time interrupt is taken by this stop, a
    // held stop (a reached time limit) stays for every later check.
    check_script_interrupt();
}

}  // namespace dotnet
