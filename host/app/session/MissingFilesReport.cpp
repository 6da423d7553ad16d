#include "host/app/session/MissingFilesReport.h"

#include <iostream>

#include "host/app/session/HostSession.h"
#include "host/app/session/MissingFiles.h"

void ReportMissingFiles(const std::string& command, const HostSession& session) {
    for (const std::string& path : session.MissingFiles()) {
        const MissingFile file = DescribeMissingFile(path);
        std::cerr << "kaleidra " << command << ": missing file " << path << " (rendered black)"
                  << (file.reason.empty() ? std::string() : ": " + file.reason) << '\n';
    }
}
