// kaleidra eval: a map evaluated for samples read as JSON lines.
#pragma once

#include <string>

#include "host/app/session/OpenedMap.h"

struct EvalRequest {
    MapArguments map;
    bool outsideRender = false;  // evaluate as the viewport does instead of inside a render
};

// Reads one sample per line from standard input and writes one result line per sample to
// standard output; blank lines are skipped. Throws std::runtime_error naming the line of a
// sample that cannot be read, after the lines before it were answered. Returns the exit code.
int RunEval(const std::string& pluginPath, const EvalRequest& request);
