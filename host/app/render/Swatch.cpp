#include "host/app/render/Swatch.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "host/classes/SimpleTexHandleMaker.h"

namespace {

struct FreeDib {
    void operator()(BITMAPINFO* p) const { std::free(p); }
};

// The device-independent bitmap (32 bits, BGRA, rows bottom-up) as an opaque picture, rows
// top-down; v / 255 writes back as v in 8 bits.
FloatImage DibToImage(const BITMAPINFO& dib) {
    const int width = dib.bmiHeader.biWidth;
    const int height = dib.bmiHeader.biHeight;
    FloatImage image(width, height);
    const auto* bits = reinterpret_cast<const std::uint8_t*>(&dib) + sizeof(BITMAPINFOHEADER);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in =
            bits + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            float* out = image.Texel(x, row);
            out[0] = static_cast<float>(in[2]) / 255.0f;
            out[1] = static_cast<float>(in[1]) / 255.0f;
            out[2] = static_cast<float>(in[0]) / 255.0f;
            out[3] = 1.0f;
        }
    }
    return image;
}

}  // namespace

FloatImage DrawSwatch(Texmap& map, TimeValue t, int size) {
    SimpleTexHandleMaker maker(size);
    Interval valid = FOREVER;
    std::unique_ptr<BITMAPINFO, FreeDib> dib(
        map.GetVPDisplayDIB(t, maker, valid, FALSE, size, size));
    if (!dib) {
        throw std::runtime_error("the map drew no swatch");
    }
    return DibToImage(*dib);
}
