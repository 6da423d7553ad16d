// Modules the host opens on first use instead of linking: each one holds the code that needs a
// large library (image files, windows), so that a command which needs neither starts without
// loading them. A module lives in the folder of the host's libraries or beside the program.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A module that cannot be used; the message names it, what it is for, and why.
class ModuleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where modules are looked for, in order: the folder of the host's libraries (this library's
// own), then the running program's folder. Each folder once.
std::vector<std::string> ModuleFolders();

// Opens the module fileName from the first of folders that holds it and returns the address of
// its export entry. The module stays loaded until the process ends, so the address stays valid.
// purpose says what the module is for ("image files"), for the message of ModuleLoadError, thrown
// when no folder holds the module, the loader cannot open it (a library it needs is missing), or
// it lacks the export. A library the module needs that fails in its initialiser for want of
// memory (the logging library below the image library starts threads as it loads) ends the
// process, as nothing can catch that: with an out-of-memory message naming the module and exit
// code 1, not an abort.
void* OpenModuleEntry(const std::string& fileName, const std::string& purpose,
                      const std::string& entry,
                      const std::vector<std::string>& folders = ModuleFolders());

// The export as the function type it has.
template <class Function>
Function ModuleFunction(void* entry) {
    return reinterpret_cast<Function>(entry);
}
