#include "host/app/commands/Script.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include "host/app/commands/ScriptForms.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/OutOfMemory.h"
#include "host/classes/scene/SceneFile.h"
#include "host/files/RegularFileReader.h"
#include "host/scripting/SceneScriptRun.h"
#include "host/text/Utf8.h"

namespace {

// What scripts print goes to standard output.
class StdoutStream : public CharStream {
public:
    void puts(const MCHAR* text) override { std::cout << ToUtf8(text); }
    using CharStream::puts;
};

// A script file is read as a scene file is: a regular file of bounded size.
std::string ReadScript(const std::string& path) {
    try {
        return ReadRegularFile(path, kMaxScriptFileBytes, "a script file");
    } catch (const FileReadError& e) {
        throw std::runtime_error(std::string("script file ") + e.what());
    }
}

}  // namespace

int RunScript(const std::string& pluginPath, const ScriptRequest& request) {
    if (request.scriptPath.empty() == request.text.empty()) {
        throw std::runtime_error("give either a script FILE or -e TEXT");
    }
    SceneScript script;
    script.text = request.text.empty() ? ReadScript(request.scriptPath) : request.text;
    const std::string source = request.text.empty() ? request.scriptPath : "-e";
    script.sourceName = FromUtf8(source);
    script.fromFile = request.text.empty();
    script.timeoutSeconds = request.timeoutSeconds;

    InstallHeadlessFormsProvider();
    HostSession session(pluginPath);
    std::unique_ptr<Scene> scene = session.OpenScene(request.scenePath);
    StdoutStream out;
    const std::optional<std::wstring> error = ReportingOutOfMemory("running script " + source, [&] {
        return RunSceneScript(*scene, session.Classes(), script, out);
    });
    if (error) {
        std::cout.flush();
        std::cerr << "kaleidra script: " << source << ": " << ToUtf8(*error) << '\n';
        return 1;
    }
    if (!request.outPath.empty()) {
        const std::vector<std::string> warnings = ReportingOutOfMemory(
            "saving scene " + request.outPath,
            [&] { return SaveScene(request.outPath, *scene, session.Classes()); });
        for (const std::string& warning : warnings) {
            std::cerr << "warning: " << warning << '\n';
        }
    }
    return 0;
}
