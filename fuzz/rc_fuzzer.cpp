// Fuzzes the resource compiler on one input: a resource script, optionally followed by the
// files it names, each after a line "#--file NAME" (a directive no script may hold):
//
//   1 MAXSCRIPT "a.ms"
//   #--file a.ms
//   print "hi"
//
// Every file is served from memory, so a script naming /dev/zero or /etc/passwd reads nothing
// from the disk. A script the compiler refuses must fail with its RcError; one it accepts is
// written out as the generated source, into memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "host/tools/rc/Compiler.h"
#include "host/tools/rc/GeneratedSource.h"
#include "host/tools/rc/RcError.h"

namespace {

constexpr const char* kScriptName = "fuzz.rc";
constexpr const char* kFileMarker = "\n#--file ";

// Splits an input into the script and the files after it, by name.
std::map<std::string, std::string> SplitFiles(const std::string& input) {
    std::map<std::string, std::string> files;
    std::size_t end = input.find(kFileMarker);
    files[kScriptName] = input.substr(0, end);
    while (end != std::string::npos) {
        const std::size_t nameBegin = end + std::char_traits<char>::length(kFileMarker);
        const std::size_t nameEnd = input.find('\n', nameBegin);
        if (nameEnd == std::string::npos) {
            break;
        }
        const std::string name = input.substr(nameBegin, nameEnd - nameBegin);
        end = input.find(kFileMarker, nameEnd);
        const std::size_t contentEnd = end == std::string::npos ? input.size() : end;
        files.emplace(name, input.substr(nameEnd + 1, contentEnd - nameEnd - 1));
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::map<std::string, std::string> files =
        SplitFiles(std::string(reinterpret_cast<const char*>(data), size));
    const rc::FileReader read = [&files](const std::string& path,
                                         rc::FileProblem& problem) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) {
            problem = rc::FileProblem::CannotRead;
            return std::nullopt;
        }
        return found->second;
    };
    try {
        const std::vector<rc::Resource> resources = rc::CompileResourceScript(kScriptName, read);
        std::ostringstream out;
        rc::WriteGeneratedSource(out, resources, rc::GeneratedSourceOptions{kScriptName, ""});
    } catch (const rc::RcError&) {
        // A refused script: the expected way out for most inputs.
    }
    return 0;
}
