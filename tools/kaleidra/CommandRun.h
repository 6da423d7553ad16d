// What every subcommand of the kaleidra command shares: the plug-in path chosen on the main
// command line, the SCENE and --map arguments, and the boundary that turns an exception or a
// failed standard output into the message and exit code of an error. What a command does is
// one call into the host application (host/app/commands, host/app/editor).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "host/app/session/OpenedMap.h"

// The function a subcommand runs when it was chosen: it returns the process's exit code.
using CommandAction = std::function<int()>;

// The value of the main command's --plugin option (DefaultPluginPath() when it is not there).
std::string PluginPathOption(const CLI::App& app);

// The check of every option and argument that names a file: an empty name is a usage error
// naming the option (an empty -o would save nothing and report success; an empty SCENE would
// open the demo).
const CLI::Validator& NamesAFile();

// The check of a time limit in seconds: a number above 0 and at most `longest`; not a
// number, infinite, 0 or less, or longer is a usage error naming the option and the value.
CLI::Validator SecondsUpTo(double longest);

// Adds the positional SCENE and the required --map NAME to command.
void AddMapArguments(CLI::App& command, MapArguments& arguments);

// The action that runs command: run(the plug-in path) inside RunCommand under the command's
// name.
CommandAction ActionOf(const CLI::App& command, std::function<int(const std::string&)> run);

// Runs body; an exception is reported on standard error as "kaleidra <command>: <what>" and
// gives exit code 1 (2 for a UsageError, as for the usage errors CLI11 finds). When body succeeds,
// standard output must have taken all it was given: otherwise (a full disk, a closed pipe) the
// command says so and exits 1 as well.
int RunCommand(const std::string& command, const std::function<int()>& body);
