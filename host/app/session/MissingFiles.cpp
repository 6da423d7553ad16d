#include "host/app/session/MissingFiles.h"

#include <algorithm>

#include "host/classes/images/ImageCache.h"
#include "host/text/Utf8.h"
#include "stdmat.h"

MissingFile DescribeMissingFile(const std::string& path) {
    MissingFile file{path, ImageCache::Global().MissingReason(path), {}};
    // The reason names the file itself most of the time; whoever shows it names it once.
    if (file.reason.rfind(path + ": ", 0) == 0) {
        file.reason.erase(0, path.size() + 2);
    }
    return file;
}

std::vector<MissingFile> MissingFilesOf(const std::vector<Texmap*>& maps) {
    std::vector<MissingFile> missing;
    for (Texmap* map : maps) {
        auto* bitmap = dynamic_cast<BitmapTex*>(map);
        const MCHAR* name = bitmap != nullptr ? bitmap->GetMapName() : nullptr;
        if (name == nullptr || *name == 0) {
            continue;
        }
        // Keyed as the bitmap texture keys it: a name with no UTF-8 form names no file at all.
        std::size_t invalid = kUtf8AllValid;
        const std::string path = ToUtf8(name, &invalid);
        if (invalid != kUtf8AllValid || !ImageCache::Global().Acquire(path)->Current()->Missing()) {
            continue;
        }
        auto listed = std::find_if(missing.begin(), missing.end(),
                                   [&path](const MissingFile& f) { return f.path == path; });
        if (listed == missing.end()) {
            missing.push_back(DescribeMissingFile(path));
            listed = missing.end() - 1;
        }
        listed->users.push_back(ToUtf8(map->GetName().data()));
    }
    return missing;
}
