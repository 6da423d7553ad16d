#include "host/app/render/ImageWriter.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "host/app/session/OutOfMemory.h"
#include "host/classes/scene/AtomicFile.h"

namespace {

struct Format {
    const char* oiioName;
    OIIO::TypeDesc type;
    int channels;
};

Format FormatFor(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") {
        return {"png", OIIO::TypeDesc::UINT8, 3};
    }
    if (ext == ".tif" || ext == ".tiff") {
        return {"tiff", OIIO::TypeDesc::UINT16, 3};
    }
    if (ext == ".exr") {
        return {"openexr", OIIO::TypeDesc::HALF, 4};
    }
    throw ImageWriteError(path + ": unknown image type \"" + ext +
                          "\" (use .png, .exr, .tif or .tiff)");
}

// The image with the format's channels: RGB drops alpha.
std::vector<float> Channels(const FloatImage& image, int channels) {
    if (channels == 4) {
        return image.rgba;
    }
    std::vector<float> out;
    out.reserve(image.rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        out.insert(out.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   image.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return out;
}

// The whole file in memory: OpenImageIO encodes into a buffer, so that nothing reaches the
// disk until the picture is complete. No write date goes in (TIFF's DateTime, EXR's capDate):
// the same picture gives the same bytes.
std::string Encode(const Format& format, const FloatImage& image) {
    auto out = OIIO::ImageOutput::create(format.oiioName);
    if (!out) {
        throw std::runtime_error("no writer for " + std::string(format.oiioName) + ": " +
                                 OIIO::geterror());
    }
    if (!out->supports("ioproxy")) {
        throw std::runtime_error(std::string("the ") + format.oiioName +
                                 " writer cannot write to memory");
    }
    std::vector<unsigned char> bytes;
    OIIO::Filesystem::IOVecOutput memory(bytes);
    OIIO::Filesystem::IOProxy* proxy = &memory;
    OIIO::ImageSpec header(image.width, image.height, format.channels, format.type);
    header.attribute("oiio:ioproxy", OIIO::TypeDesc::PTR, &proxy);
    header.attribute("DateTime", "");
    const std::vector<float> pixels = Channels(image, format.channels);
    if (!out->open(std::string("image.") + format.oiioName, header) ||
        !out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()) || !out->close()) {
        throw std::runtime_error(out->geterror());
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void CheckImageWritable(const std::string& path) {
    try {
        CheckFileReplaceable(path);
    } catch (const std::exception& e) {
        throw ImageWriteError(e.what());  // the message names the path already
    }
    FormatFor(path);
}

void WriteImageFile(const std::string& path, const FloatImage& image) {
    CheckImageWritable(path);
    std::string bytes;
    try {
        bytes = Encode(FormatFor(path), image);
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
