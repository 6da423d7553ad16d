// Host functions tools call that need no scene: waiting, the bitmap cache, and the file
// dialogs. Scripts run here without a display, so a file dialog answers as one the user
// cancelled (`undefined`), and the bitmap cache has nothing to free.
#include <chrono>
#include <cmath>
#include <thread>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

// `sleep seconds`: waits in short steps, so that a script's time limit still stops it.
Value* sleep_cf(Value** args, int count) {
    positional(L"sleep", args, count, 1);
    const double seconds = number_arg(args[0], L"sleep");
    if (!(seconds > 0.0)) {
        return &ok;
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::fmin(seconds, 1e9)));
    while (Clock::now() < end) {
        check_script_interrupt();
        const auto left = end - Clock::now();
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(10)));
    }
    check_script_interrupt();
    return &ok;
}

Value* free_scene_bitmaps_cf(Value** args, int count) {
    positional(L"freeSceneBitmaps", args, count, 0);
    return &ok;
}

// getOpenFileName, getSaveFileName, getSavePath: keyword arguments (caption:, filename:,
// types:, initialDir:) are accepted; with no one to answer, the answer is a cancel.
Value* cancelled_dialog_cf(Value** args, int count) {
    positional(L"a file dialog", args, count, 0);
    return &undefined;
}

}  // namespace

void define_headless_host_functions() {
    define_function(L"sleep", sleep_cf);
    define_primitive(L"freeSceneBitmaps", free_scene_bitmaps_cf);
    define_primitive(L"getOpenFileName", cancelled_dialog_cf);
    define_primitive(L"getSaveFileName", cancelled_dialog_cf);
    define_primitive(L"getSavePath", cancelled_dialog_cf);
}

}  // namespace mxs::detail
