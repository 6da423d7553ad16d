// What a command tells the user about bitmap files it could not read.
#pragma once

#include <string>

class HostSession;

// Lists, on standard error, each bitmap file the session could not read (they rendered black):
// "kaleidra <command>: missing file <path> (rendered black): <why>".
void ReportMissingFiles(const std::string& command, const HostSession& session);
