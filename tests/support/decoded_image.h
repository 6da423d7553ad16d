// An image file decoded for a test: its size, channels and pixels as stored, one value type.
#pragma once

#include <OpenImageIO/imageio.h>

#include <cstddef>
#include <string>
#include <vector>

template <typename T>
struct DecodedImage {
    int width = 0, height = 0, channels = 0;
    std::vector<T> pixels;  // rows top down, channels interleaved
};

// Decodes path with `channels` channels (0: the file's own); an empty image (width 0) when the
// file cannot be read.
template <typename T>
DecodedImage<T> DecodeImage(const std::string& path, int channels = 0) {
    DecodedImage<T> image;
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        return image;
    }
    const OIIO::ImageSpec& header = in->spec();
    const int count = channels > 0 ? channels : header.nchannels;
    std::vector<T> pixels(static_cast<std::size_t>(header.width) *
                          static_cast<std::size_t>(header.height) *
                          static_cast<std::size_t>(count));
    if (in->read_image(0, 0, 0, count, OIIO::BaseTypeFromC<T>::value, pixels.data())) {
        image = {header.width, header.height, count, std::move(pixels)};
    }
    return image;
}
