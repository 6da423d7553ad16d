#include "host/app/session/MissingFilesReport.h"

#include <iostream>

#include "host/app/session/HostSession.h"
#include "host/classes/images/ImageCache.h"

void ReportMissingFiles(const std::string& command, const HostSession& session) {
    for (const std::string& path : session.MissingFiles()) {
        // The reason names the file itself most of the time; the line names it once.
        std::string reason = ImageCache::Global().MissingReason(path);
        if (reason.rfind(path + ": ", 0) == 0) {
            reason.erase(0, path.size() + 2);
        }
        std::cerr << "kaleidra " << command << ": missing file " << path << " (rendered black)"
                  << (reason.empty() ? std::string() : ": " + reason) << '\n';
    }
}
