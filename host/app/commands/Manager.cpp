#include "host/app/commands/Manager.h"

#include <stdexcept>

#include "host/app/render/ImageWriter.h"
#include "host/app/session/QtModule.h"

int RunManager(const std::string& pluginPath, const ManagerRequest& request) {
    CheckImageWritable(request.output);
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    // Loaded before the window opens: a module that cannot be loaded is no fault of the map's.
    const QtModule& qt = LoadQtModule();
    try {
        WriteImageFile(request.output, qt.DrawTextureManager(*opened.Map(), opened.GetScene(),
                                                             opened.Session().Classes()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("map \"" + request.map.mapName + "\": " + e.what());
    }
    return 0;
}
