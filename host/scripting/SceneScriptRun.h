// Running a script against a loaded scene, the way the host's scripts reach it: the scene's maps
// and the host's classes are script globals, what the script prints goes to the caller's
// stream, and a time limit interrupts it as the user's Escape would.
#pragma once

#include <optional>
#include <string>

#include "maxscript/maxscript.h"

class ClassDirectory;
class Scene;

// The longest time limit a script can have, in seconds (about 126 years): half of what the
// steady clock's count of nanoseconds holds, so that the deadline (now plus the limit) is a
// time the clock can represent.
constexpr double kLongestScriptTimeoutSeconds = 4.0e9;

struct SceneScript {
    std::string text;         // the script as UTF-8 bytes (a file's contents, or -e TEXT)
    std::wstring sourceName;  // names the script in error reports: its path, or "-e"
    bool fromFile = false;    // the text is the file at sourceName (for getSourceFileName())
    // Above 0: the script is interrupted after this many seconds. Not a number, or longer
    // than kLongestScriptTimeoutSeconds: no limit.
    double timeoutSeconds = 0;
};

// Runs script against scene, whose objects the directory's classes made; `print` and `format`
// write to output. Returns the report of the error that stopped the script (its kind, message,
// line and column, as the host's listener shows it), or nothing when it ran to the end.
std::optional<std::wstring> RunSceneScript(Scene& scene, const ClassDirectory& classes,
                                           const SceneScript& script, CharStream& output);
