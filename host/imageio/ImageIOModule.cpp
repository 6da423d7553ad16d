// The module's export: the one ImageIO over OpenImageIO.
#include "host/imageio/ImageEncoding.h"
#include "host/imageio/ImageIO.h"
#include "host/imageio/ImageReading.h"
#include "host/imageio/ThreadStartFailure.h"

#include <new>
#include <system_error>

namespace {

class OpenImageIOFiles final : public ImageIO {
public:
    bool Read(const std::string& path, std::int64_t maxPixels, RgbaPixels& pixels,
              std::string& error) const override {
        return ReadImagePixels(path, maxPixels, pixels, error);
    }
    std::string Encode(ImageFileType type, int width, int height,
                       const std::vector<float>& rgba) const override {
        try {
            return EncodeImagePixels(type, width, height, rgba);
        } catch (const std::system_error& e) {
            if (IsThreadStartFailure(e)) {
                throw std::bad_alloc();
            }
            throw;
        }
    }
};

}  // namespace

extern "C" const ImageIO* kaleidra_imageio() {
    static const OpenImageIOFiles files;
    return &files;
}
