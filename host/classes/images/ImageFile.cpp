#include "host/classes/images/ImageFile.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/classes/images/ImageFileModule.h"

namespace {

// A path that exists but is no regular file; a missing one is left to the reader's own message.
bool IsSpecialFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

bool ReadImageFile(const std::string& path, FloatImage& image, std::string& error) {
    image = FloatImage();
    if (IsSpecialFile(path)) {
        error = path + ": not a regular file";
        return false;
    }
    RgbaPixels pixels;
    try {
        if (!ImageFiles().Read(path, kMaxImagePixels, pixels, error)) {
            return false;
        }
    } catch (const std::exception& e) {  // the module cannot be loaded
        error = e.what();
        return false;
    }
    image.width = pixels.width;
    image.height = pixels.height;
    image.rgba = std::move(pixels.rgba);
    return true;
}
