/*
 * Shared plumbing for the subcommands. Each Add*Command binds its options to a request and wraps
 * its work with ActionOf. The returned action is called only after CLI11 has parsed the line: it
 * reads --plugin from the root command and runs the work through RunCommand. RunCommand turns
 * exceptions into messages and exit codes, then checks standard output.
 */
#include "tools/kaleidra/CommandRun.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "host/app/commands/UsageError.h"

namespace {

// Flushes both ways of writing to standard output. False, with the system's reason in error
// (0 when it is no longer known), when either lost data at any time.
bool StandardOutputWritten(int& error) {
    // errno is cleared before each flush so the reason read after it belongs to that flush; the
    // stream's reason wins, and the stdio one is used only when the stream gave none.
    errno = 0;
    std::cout.flush();
    const bool streamGood = std::cout.good();
    error = errno;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (error == 0) {
        error = errno;
    }
    return streamGood && flushed;
}

}  // namespace

std::string PluginPathOption(const CLI::App& app) {
    const CLI::App* root = &app;
    // --plugin belongs to the main command, so the search climbs to the root whichever subcommand
    // is passed.
    while (root->get_parent()) {
        root = root->get_parent();
    }
    const CLI::Option* option = root->get_option_no_throw("--plugin");
    // Null when the root has no such option, empty when the user did not give it.
    if (!option || option->empty()) {
        return DefaultPluginPath();
    }
    return option->as<std::string>();
}

const CLI::Validator& NamesAFile() {
    static const CLI::Validator check(
        [](const std::string& name) {
            return name.empty() ? std::string("the file name is empty") : std::string();
        },
        "");
    return check;
}

CLI::Validator SecondsUpTo(double longest) {
    return CLI::Validator(
        [longest](const std::string& text) {
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot read, so "5s" leaves end on 's' and is
            // rejected; "nan" and "inf" fail isfinite; with longest 60, "60" passes while "60.5"
            // and "0" fail.
            if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 ||
                seconds > longest) {
                std::ostringstream message;
                message << "not a number of seconds above 0 and at most " << longest << ": "
                        << text;
                return message.str();
            }
            return std::string();
        },
        "SECONDS");
}

void AddMapArguments(CLI::App& command, MapArguments& arguments) {
    command.add_option("SCENE", arguments.scenePath, "The scene file (JSON)")
        ->required()
        ->check(NamesAFile());
    command.add_option("--map", arguments.mapName, "The name of the map in the scene")->required();
}

CommandAction ActionOf(const CLI::App& command, std::function<int(const std::string&)> run) {
    // command is held by reference, so the CLI::App must outlive the action; the plug-in path is
    // read only when the action runs, after parsing.
    return [&command, run = std::move(run)] {
        return RunCommand(command.get_name(), [&] { return run(PluginPathOption(command)); });
    };
}

int RunCommand(const std::string& command, const std::function<int()>& body) {
    int code = 0;
    try {
        code = body();
    } catch (const std::bad_alloc&) {
        // A step that knows its input says so itself (an OutOfMemoryError); this is the rest.
        std::cout.flush();
        std::cerr << "kaleidra " << command << ": out of memory\n";
        return 1;
    } catch (const UsageError& e) {
        // Reported as CLI11 reports the usage errors it finds itself.
        std::cout.flush();
        std::cerr << "kaleidra " << command << ": " << e.what()
                  << "\nRun with --help for more information.\n";
        return 2;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "kaleidra " << command << ": " << e.what() << '\n';
        return 1;
    }
    // Checked only after body returned; a failed write turns even body's own exit code into 1.
    if (int error = 0; !StandardOutputWritten(error)) {
        std::cerr << "kaleidra " << command << ": cannot write to standard output"
                  << (error != 0 ? std::string(": ") + std::strerror(error) : std::string())
                  << '\n';
        return 1;
    }
    return code;
}
