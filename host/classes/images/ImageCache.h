// The process-wide cache of image files. Each file (keyed by the file a name finds: the name as
// given, or the search folder's file it names) is read once however many bitmap textures use it.
// Loading, Reload and Clear happen on the main thread (during Update or a user action), never while
// render threads evaluate; evaluation only reads the image a slot currently points to.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/classes/images/LoadedImage.h"

class ImageCache {
public:
    // One file's place in the cache. Users keep the slot; Reload points it at the new image.
    class Slot {
    public:
        // The current image; never null once the slot is handed out.
        const LoadedImage* Current() const { return current.load(std::memory_order_acquire); }

    private:
        friend class ImageCache;
        std::atomic<const LoadedImage*> current{nullptr};
        // Every version read for this path: a replaced image stays alive until Clear, so a
        // reader that fetched it earlier never sees it freed.
        std::vector<std::unique_ptr<const LoadedImage>> versions;
    };

    static ImageCache& Global();

    // The slot of path, reading the file on its first use. A missing or unreadable file gives
    // a slot whose image is Missing() and is recorded in MissingFiles.
    std::shared_ptr<const Slot> Acquire(const std::string& path);
    // Reads path again and points its slot (every user's) at the result. A file that now reads
    // leaves MissingFiles; one that no longer reads joins it.
    void Reload(const std::string& path);
    // Reads every file of paths that the cache does not hold yet, on all cores at once, and
    // keeps each as Acquire would (a file that does not read is missing, with its reason). The
    // calling thread reads too, and between its files calls onProgress(files read, files to
    // read). For many files chosen at once: each is read once, and the reads overlap.
    void Preload(const std::vector<std::string>& paths,
                 const std::function<void(std::size_t, std::size_t)>& onProgress = {});

    // Files that could not be read, each once, in the order first met.
    std::vector<std::string> MissingFiles() const;
    // The reader's reason for a missing file; empty when path is not missing.
    std::string MissingReason(const std::string& path) const;
    // How many times a file was read (first uses and reloads).
    int LoadCount() const;

    // A folder where relative file names are also looked for (after the working folder). The
    // host adds the folder of each scene it opens, so a scene's relative bitmap paths work from
    // anywhere; the folder added last is searched first, so a scene opened after another with
    // the same relative names reads its own files, not the first scene's.
    void AddSearchFolder(const std::string& folder);

    // Forgets every file, the missing list, the search folders and the load count. Slots already
    // handed out keep their images; their users get a fresh slot from their next Acquire.
    void Clear();
    // Changes at every Clear: a slot taken under the same value is still the cache's own, so a
    // user holding one for the same file need not ask again.
    unsigned Generation() const { return generation.load(std::memory_order_acquire); }

private:
    // Reads file (what path names) into slot; path is the name the missing list keeps.
    void Load(const std::string& path, const std::string& file, Slot& slot);
    // Points slot at image, read for path. Called with the mutex held.
    void Install(const std::string& path, Slot& slot, std::unique_ptr<const LoadedImage> image);
    // The file to read for path, and its key in fileSlots: path itself unless it is relative,
    // absent, and present in a search folder.
    std::string Locate(const std::string& path) const;

    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<Slot>> fileSlots;
    std::vector<std::string> missing;
    std::vector<std::string> searchFolders;
    int loads = 0;
    std::atomic<unsigned> generation{0};
};
