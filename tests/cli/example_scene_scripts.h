// Scripts run by `kaleidra script` on the example scene, as a material tool runs on an artist's.
#pragma once

#include <string>

#include "tests/support/cli_test_support.h"

inline const std::string kExampleScene = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";

// Runs the script text on the example scene.
inline ToolRun RunScript(const TempFolder& folder, const std::string& script) {
    WriteText(folder.File("run.ms"), script);
    return RunTool(folder, "script '" + kExampleScene + "' '" + folder.File("run.ms") + "'");
}
