#include "host/app/render/ImageWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/app/session/OutOfMemory.h"
#include "host/classes/images/ImageFileModule.h"
#include "host/classes/scene/AtomicFile.h"

namespace {

ImageFileType TypeFor(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") {
        return ImageFileType::Png;
    }
    if (ext == ".tif" || ext == ".tiff") {
        return ImageFileType::Tiff;
    }
    if (ext == ".exr") {
        return ImageFileType::OpenExr;
    }
    throw ImageWriteError(path + ": unknown image type \"" + ext +
                          "\" (use .png, .exr, .tif or .tiff)");
}

}  // namespace

void CheckImageWritable(const std::string& path) {
    try {
        CheckFileReplaceable(path);
    } catch (const std::exception& e) {
        throw ImageWriteError(e.what());  // the message names the path already
    }
    TypeFor(path);
}

void WriteImageFile(const std::string& path, const FloatImage& image) {
    CheckImageWritable(path);
    std::string bytes;
    try {
        // The whole file in memory first: nothing reaches the disk until the picture is complete.
        bytes = ImageFiles().Encode(TypeFor(path), image.width, image.height, image.rgba);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError("out of memory writing image " + path);
    } catch (const std::exception& e) {
        throw ImageWriteError(path + ": " + e.what());
    }
    try {
        WriteFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        throw ImageWriteError(e.what());  // the message names the path already
    }
}
