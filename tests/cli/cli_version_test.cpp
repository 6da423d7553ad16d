// kaleidra --version: the project's version, and the host version of the plug-in file the command
// loads, wherever --plugin stands on the line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli_test_support.h"

namespace {

const std::string kProgram = std::string("kaleidra ") + KALEIDRA_PROJECT_VERSION;

TEST(CliVersion, NamesTheProjectVersionAndTheLoadedPluginsHost) {
    struct Case {
        const char* arguments;
        std::string line;
    };
    const std::string plugin2025 = std::string("'") + KALEIDRA_PLUGIN_2025 + "'";
    const Case cases[] = {
        {"--version", kProgram + " (host 2025)\n"},
        {"--plugin {2025} --version", kProgram + " (host 2025)\n"},
        {"--version --plugin {2025}", kProgram + " (host 2025)\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        std::string arguments = c.arguments;
        const std::size_t slot = arguments.find("{2025}");
        if (slot != std::string::npos) {
            arguments.replace(slot, 6, plugin2025);
        }
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, c.line) << c.arguments;
    }
}

// A file this host cannot load is no version to report: the line says why instead, whichever
// side of --version the option stands.
TEST(CliVersion, SaysWhyWhenThePluginCannotBeLoaded) {
    TempFolder folder;
    const std::string plugin = std::string("--plugin '") + KALEIDRA_PLUGIN_2024 + "'";
    for (const std::string& arguments : {plugin + " --version", "--version " + plugin}) {
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.err;
        EXPECT_EQ(run.out.rfind(kProgram + " (no plug-in loaded: ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("built for host version 2024"), std::string::npos) << run.out;
    }
}

}  // namespace
