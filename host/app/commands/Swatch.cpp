#include "host/app/commands/Swatch.h"

#include <stdexcept>

#include "host/app/commands/UsageError.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/render/Swatch.h"
#include "host/app/session/MissingFilesReport.h"
#include "host/app/session/OutOfMemory.h"

int RunSwatch(const std::string& pluginPath, const SwatchRequest& request) {
    if (request.size <= 0 || request.size > kLargestSwatch) {
        throw UsageError("--size " + std::to_string(request.size) +
                         ": the swatch's edge must be 1 to " + std::to_string(kLargestSwatch) +
                         " pixels");
    }
    OpenedMap opened(pluginPath, request.map.scenePath, request.map.mapName);
    const std::string side = std::to_string(request.size);
    const FloatImage swatch = ReportingOutOfMemory(
        "drawing a " + side + "x" + side + " swatch of map " + request.map.mapName,
        [&] { return DrawSwatch(*opened.Map(), request.time, request.size); });
    WriteImageFile(request.output, swatch);
    ReportMissingFiles("swatch", opened.Session());
    return 0;
}
