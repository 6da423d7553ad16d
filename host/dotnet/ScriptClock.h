// A long native loop of the bridge (a regular expression, a text built in one call) stops where
// the script would: when its time limit is reached or the user interrupts it, the loop raises
// the interrupt the script's own loops raise, instead of running on to its end.
#pragma once

namespace dotnet {

// Whether the running script has been asked to stop. Any thread may ask.
bool script_interrupt_requested();
// Raises SignalException when the running script has been asked to stop. On the script's
// thread only.
void stop_if_script_interrupted();

// Checks the script's stop request once every `period` calls of tick(): cheap enough for the
// innermost step of a loop.
class ScriptClockCheck {
public:
    explicit ScriptClockCheck(unsigned every = 4096) : period(every), left(every) {}
    void tick() {
        if (--left == 0) {
            left = period;
            stop_if_script_interrupted();
        }
    }

private:
    unsigned period;
    unsigned left;
};

}  // namespace dotnet
