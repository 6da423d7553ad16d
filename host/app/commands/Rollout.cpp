#include "host/app/commands/Rollout.h"

#include <optional>
#include <stdexcept>

#include "host/app/render/ImageWriter.h"
#include "host/app/session/QtModule.h"

int RunRollout(const std::string& pluginPath, const RolloutRequest& request) {
    CheckImageWritable(request.output);
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    const std::optional<FloatImage> picture =
        LoadQtModule().DrawRollout(*opened.Map(), request.time);
    if (!picture) {
        throw std::runtime_error("map \"" + request.map.mapName +
                                 "\" has no rollout: it is not a Kaleidra map");
    }
    WriteImageFile(request.output, *picture);
    return 0;
}
