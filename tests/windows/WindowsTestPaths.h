// Where the Windows test programs find their inputs and put their outputs. The programs take
// them as arguments, paths relative to the working folder (the Windows build folder):
//   PROGRAM PLUGINS_DIR LINUX_REFERENCE_DIR WINDOW_SCRIPT OUTPUT_DIR [GoogleTest options]
#pragma once

#include <string>

struct WindowsTestPaths {
    std::string plugins;       // holds <year>/Kaleidra.dlt
    std::string reference;     // the Linux build's reference files
    std::string windowScript;  // ui/script/KaleidraListView.ms
    std::string output;        // where this build's sample files are written
};

const WindowsTestPaths& TestPaths();
