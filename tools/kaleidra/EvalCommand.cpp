// kaleidra eval: the command line of host/app/commands/Eval.
#include <memory>

#include "host/app/commands/Eval.h"
#include "tools/kaleidra/Commands.h"

CommandAction AddEvalCommand(CLI::App& app) {
    // Shared so the bindings into it stay valid after this function returns and until RunEval
    // reads them.
    auto request = std::make_shared<EvalRequest>();
    CLI::App* command = app.add_subcommand(
        "eval", "Evaluates a map for samples read as JSON lines on standard input");
    // The footer is shown by --help under the options; it states the line protocol RunEval reads
    // and writes.
    command->footer(
        "Reads one sample per line: "
        "{\"mtlNum\":int,\"node\":int,\"uvw99\":number,\"uvw\":[u,v,w],\"time\":int} (missing "
        "fields are 0, a sample without a node is on no object, empty lines are skipped); writes "
        "one line per sample: "
        "{\"color\":[r,g,b,a],\"mono\":m,\"perturb\":[x,y,z]}, each float with the fewest "
        "digits that read back as the same single-precision value. Output is per line: a bad "
        "line stops the command with its line number, after the lines before it were written");
    AddMapArguments(*command, request->map);
    // A flag: false unless given, which selects evaluation inside a render begun with flags 0.
    command->add_flag("--outside-render", request->outsideRender,
                      "Evaluate as the viewport does (keys are material IDs) instead of inside "
                      "a render begun with flags 0");
    return ActionOf(*command,
                    [request](const std::string& plugin) { return RunEval(plugin, *request); });
}
