// The image-file module (host/imageio), opened when an image file is first read or written.
#pragma once

#include <thread>

#include "host/imageio/ImageIO.h"

// The module's image files. Throws ModuleLoadError naming the module when it cannot be loaded;
// a later call tries again.
const ImageIO& ImageFiles();

// Opens the module on a thread of its own while a window starts, so that the first bitmap the
// user adds does not wait a quarter of a second for the module's libraries to load. A module
// that cannot be loaded is left for the first reader to report. The destructor waits for the
// thread.
class ImageFilesPreload {
public:
    ImageFilesPreload();
    ~ImageFilesPreload();
    ImageFilesPreload(const ImageFilesPreload&) = delete;
    ImageFilesPreload& operator=(const ImageFilesPreload&) = delete;

private:
    std::thread loader;
};
