#include "host/classes/images/ImageCache.h"

#include <algorithm>

#include "host/classes/images/FileLookup.h"

ImageCache& ImageCache::Global() {
    static ImageCache cache;
    return cache;
}

std::string ImageCache::Locate(const std::string& path) const {
    const std::string found = LocateFile(path, searchFolders);
    return found.empty() ? path : found;
}

void ImageCache::AddSearchFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto known = std::find(searchFolders.begin(), searchFolders.end(), folder);
    if (known != searchFolders.end()) {
        searchFolders.erase(known);
    }
    searchFolders.insert(searchFolders.begin(), folder);
}

void ImageCache::Load(const std::string& path, const std::string& file, Slot& slot) {
    auto image = std::make_unique<const LoadedImage>(file);
    ++loads;
    const auto listed = std::find(missing.begin(), missing.end(), path);
    if (image->Missing() && listed == missing.end()) {
        missing.push_back(path);
    } else if (!image->Missing() && listed != missing.end()) {
        missing.erase(listed);
    }
    slot.current.store(image.get(), std::memory_order_release);
    slot.versions.push_back(std::move(image));
}

std::shared_ptr<const ImageCache::Slot> ImageCache::Acquire(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string file = Locate(path);
    auto& slot = slots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
        Load(path, file, *slot);
    }
    return slot;
}

void ImageCache::Reload(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string file = Locate(path);
    auto& slot = slots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
    }
    Load(path, file, *slot);
}

std::vector<std::string> ImageCache::MissingFiles() const {
    std::lock_guard<std::mutex> lock(mutex);
    return missing;
}

std::string ImageCache::MissingReason(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = slots.find(Locate(path));
    if (found == slots.end()) {
        return std::string();
    }
    const LoadedImage* image = found->second->Current();
    return image->Missing() ? image->Error() : std::string();
}

int ImageCache::LoadCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return loads;
}

void ImageCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    slots.clear();
    missing.clear();
    searchFolders.clear();
    loads = 0;
    generation.fetch_add(1, std::memory_order_acq_rel);
}
