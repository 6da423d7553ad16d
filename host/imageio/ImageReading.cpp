#include "host/imageio/ImageReading.h"

#include <OpenImageIO/imageio.h>

#include <exception>
#include <new>

namespace {

// Copies interleaved pixels of nch channels (rows top-down, as files store them) into RGBA
// with rows bottom-up.
void ToRgba(const std::vector<float>& file, int nch, int alphaChannel, RgbaPixels& pixels) {
    const auto channels = static_cast<std::size_t>(nch);
    const auto width = static_cast<std::size_t>(pixels.width);
    for (int y = 0; y < pixels.height; ++y) {
        const auto fileRow = static_cast<std::size_t>(pixels.height - 1 - y);
        for (std::size_t x = 0; x < width; ++x) {
            const float* src = file.data() + (fileRow * width + x) * channels;
            float* dst = pixels.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            const bool grey = nch < 3;
            dst[0] = src[0];
            dst[1] = grey ? src[0] : src[1];
            dst[2] = grey ? src[0] : src[2];
            dst[3] = alphaChannel >= 0 ? src[alphaChannel] : 1.0f;
        }
    }
}

}  // namespace

bool ReadImagePixels(const std::string& path, std::int64_t maxPixels, RgbaPixels& pixels,
                     std::string& error) {
    pixels = RgbaPixels();
    try {
        // Values as stored: without this, files with unassociated alpha (PNG, some TIFF)
        // would come back multiplied by their alpha.
        OIIO::ImageSpec config;
        config.attribute("oiio:UnassociatedAlpha", 1);
        auto in = OIIO::ImageInput::open(path, &config);
        if (!in) {
            error = OIIO::geterror();
            if (error.empty()) {
                error = "cannot open " + path;
            }
            return false;
        }
        const OIIO::ImageSpec& format = in->spec();
        const int nch = format.nchannels;
        if (format.width <= 0 || format.height <= 0 || nch <= 0 || format.depth > 1) {
            error = path + ": not a 2D image with channels";
            return false;
        }
        const std::int64_t pixelCount =
            static_cast<std::int64_t>(format.width) * static_cast<std::int64_t>(format.height);
        if (pixelCount > maxPixels) {
            error = path + ": " + std::to_string(format.width) + " x " +
                    std::to_string(format.height) + " pixels is more than an image may have (" +
                    std::to_string(maxPixels) + ")";
            return false;
        }
        std::vector<float> file(static_cast<std::size_t>(format.width) *
                                static_cast<std::size_t>(format.height) *
                                static_cast<std::size_t>(nch));
        if (!in->read_image(0, 0, 0, nch, OIIO::TypeDesc::FLOAT, file.data())) {
            error = in->geterror();
            if (error.empty()) {
                error = "cannot read " + path;
            }
            return false;
        }
        int alpha = format.alpha_channel;
        if (alpha < 0 && nch == 2) {
            alpha = 1;  // grey and alpha, even when the file does not name the channel
        }
        if (alpha >= nch) {
            alpha = -1;
        }
        pixels.width = format.width;
        pixels.height = format.height;
        pixels.rgba.resize(static_cast<std::size_t>(format.width) *
                           static_cast<std::size_t>(format.height) * 4);
        ToRgba(file, nch, alpha, pixels);
        return true;
    } catch (const std::bad_alloc&) {
        pixels = RgbaPixels();
        error = path + ": out of memory reading the image";
        return false;
    } catch (const std::exception& e) {
        pixels = RgbaPixels();
        error = e.what();
        return false;
    }
}
