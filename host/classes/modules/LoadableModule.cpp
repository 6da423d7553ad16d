#include "host/classes/modules/LoadableModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder of the shared object (or program) that holds address.
std::string FolderOfAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code error;
    const fs::path file = fs::canonical(info.dli_fname, error);
    return error ? std::string() : file.parent_path().string();
}

std::string ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string Listed(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> ModuleFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder :
         {FolderOfAddress(reinterpret_cast<const void*>(&ModuleFolders)), ProgramFolder()}) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

void* OpenModuleEntry(const std::string& fileName, const std::string& purpose,
                      const std::string& entry, const std::vector<std::string>& folders) {
    const std::string what = "the " + purpose + " module " + fileName;
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / fileName;
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            continue;
        }
        dlerror();
        // Never closed: what the module handed out (its objects, Qt's application) lives on.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* reason = dlerror();
            throw ModuleLoadError("cannot load " + what + " (" + path.string() +
                                  "): " + (reason != nullptr ? reason : "unknown error"));
        }
        void* address = dlsym(module, entry.c_str());
        if (address == nullptr) {
            dlclose(module);
            throw ModuleLoadError("cannot load " + what + " (" + path.string() +
                                  "): it does not export " + entry);
        }
        return address;
    }
    throw ModuleLoadError(
        "cannot load " + what + ": " +
        (folders.empty() ? "no folder to look in" : "not found in " + Listed(folders)));
}
