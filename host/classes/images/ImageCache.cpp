#include "host/classes/images/ImageCache.h"

#include <algorithm>
#include <exception>
#include <thread>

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
    Install(path, slot, std::make_unique<const LoadedImage>(file));
}

void ImageCache::Install(const std::string& path, Slot& slot,
                         std::unique_ptr<const LoadedImage> image) {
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
    auto& slot = fileSlots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
        Load(path, file, *slot);
    }
    return slot;
}

void ImageCache::Reload(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string file = Locate(path);
    auto& slot = fileSlots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
    }
    Load(path, file, *slot);
}

void ImageCache::Preload(const std::vector<std::string>& paths,
                         const std::function<void(std::size_t, std::size_t)>& onProgress) {
    struct Read {
        std::string path;
        std::string file;
        std::unique_ptr<const LoadedImage> image;
    };
    std::vector<Read> reads;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& path : paths) {
            std::string file = Locate(path);
            const bool listed = std::any_of(reads.begin(), reads.end(),
                                            [&file](const Read& r) { return r.file == file; });
            if (fileSlots.count(file) == 0 && !listed) {
                reads.push_back({path, std::move(file), nullptr});
            }
        }
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    // Reads the next file not taken yet; false when none is left or a read failed.
    const auto readOne = [&] {
        const std::size_t i = next.fetch_add(1);
        if (i >= reads.size()) {
            return false;
        }
        try {
            reads[i].image = std::make_unique<const LoadedImage>(reads[i].file);
        } catch (...) {  // out of memory: every read stops, the first failure is raised
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            next = reads.size();
            return false;
        }
        done.fetch_add(1);
        return true;
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < std::min(cores, reads.size()); ++k) {
        helpers.emplace_back([&readOne] {
            while (readOne()) {
            }
        });
    }
    std::size_t reported = 0;
    while (readOne()) {
        if (onProgress) {
            reported = done.load();
            onProgress(reported, reads.size());
        }
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The helpers may have read the last files (or all of them) while this thread waited on its
    // own: the caller still hears that every file is read.
    if (onProgress && !reads.empty() && reported != reads.size()) {
        onProgress(reads.size(), reads.size());
    }
    std::lock_guard<std::mutex> lock(mutex);
    for (Read& read : reads) {
        auto& slot = fileSlots[read.file];
        if (!slot) {
            slot = std::make_shared<Slot>();
            Install(read.path, *slot, std::move(read.image));
        }
    }
}

std::vector<std::string> ImageCache::MissingFiles() const {
    std::lock_guard<std::mutex> lock(mutex);
    return missing;
}

std::string ImageCache::MissingReason(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = fileSlots.find(Locate(path));
    if (found == fileSlots.end()) {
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
    fileSlots.clear();
    missing.clear();
    searchFolders.clear();
    loads = 0;
    generation.fetch_add(1, std::memory_order_acq_rel);
}
