#include "host/app/commands/Manager.h"

#include <stdexcept>

#include "host/app/pictures/ManagerPicture.h"
#include "host/app/render/ImageWriter.h"

int RunManager(const std::string& pluginPath, const ManagerRequest& request) {
    CheckImageWritable(request.output);
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    try {
        WriteImageFile(request.output, DrawTextureManager(*opened.Map(), opened.GetScene(),
                                                          opened.Session().Classes()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("map \"" + request.map.mapName + "\": " + e.what());
    }
    return 0;
}
