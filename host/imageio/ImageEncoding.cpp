#include "host/imageio/ImageEncoding.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <stdexcept>
#include <vector>

namespace {

struct Format {
    const char* oiioName;
    OIIO::TypeDesc sample;
    int channels;
};

Format FormatOf(ImageFileType type) {
    switch (type) {
        case ImageFileType::Png:
            return {"png", OIIO::TypeDesc::UINT8, 3};
        case ImageFileType::Tiff:
            return {"tiff", OIIO::TypeDesc::UINT16, 3};
        case ImageFileType::OpenExr:
            return {"openexr", OIIO::TypeDesc::HALF, 4};
    }
    throw std::logic_error("no such image file type");
}

// The pixels with the format's channels: RGB drops alpha.
std::vector<float> Channels(const std::vector<float>& rgba, int channels) {
    if (channels == 4) {
        return rgba;
    }
    std::vector<float> out;
    out.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.insert(out.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return out;
}

}  // namespace

// OpenImageIO encodes into a buffer, so that the caller writes nothing to disk until the picture
// is complete. Neither TIFF's DateTime nor EXR's capDate goes in.
std::string EncodeImagePixels(ImageFileType type, int width, int height,
                              const std::vector<float>& rgba) {
    const Format format = FormatOf(type);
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
    OIIO::ImageSpec header(width, height, format.channels, format.sample);
    header.attribute("oiio:ioproxy", OIIO::TypeDesc::PTR, &proxy);
    header.attribute("DateTime", "");
    const std::vector<float> samples = Channels(rgba, format.channels);
    if (!out->open(std::string("image.") + format.oiioName, header) ||
        !out->write_image(OIIO::TypeDesc::FLOAT, samples.data()) || !out->close()) {
        throw std::runtime_error(out->geterror());
    }
    return std::string(bytes.begin(), bytes.end());
}
