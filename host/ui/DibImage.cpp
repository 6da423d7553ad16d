/*
 * Converts an uncompressed 24- or 32-bit DIB into an RGB32 QImage, reading the header fields by
 * hand. Any other input, including input that is too short, gives a null image.
 */
#include "host/ui/DibImage.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

}  // namespace

QImage ImageFromDib(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < kInfoHeaderSize) {
        return {};
    }
    // Header offsets: width at 4, height at 8, bit count at 14, compression at 16.
    const std::uint32_t headerSize = U32(bytes);
    const auto width = static_cast<std::int32_t>(U32(bytes + 4));
    const auto height = static_cast<std::int32_t>(U32(bytes + 8));
    const int bitsPerPixel = U16(bytes + 14);
    if (headerSize < kInfoHeaderSize || headerSize > size || U32(bytes + 16) != kUncompressed ||
        (bitsPerPixel != 24 && bitsPerPixel != 32) || width <= 0 || height == 0 ||
        width > 1 << 15 || std::abs(height) > 1 << 15) {
        return {};
    }
    const bool bottomUp = height > 0;
    const int rows = std::abs(height);
    const auto bytesPerPixel = static_cast<std::size_t>(bitsPerPixel / 8);
    // Rows are padded to 4 bytes: a 3-pixel 24-bit row is 9 bytes, so its stride is 12.
    const std::size_t stride = (std::size_t(width) * bytesPerPixel + 3) / 4 * 4;
    // Dividing rather than multiplying avoids overflow; headerSize <= size was already checked, so
    // the subtraction cannot wrap. Pixels are read straight after the header.
    if ((size - headerSize) / stride < std::size_t(rows)) {
        return {};
    }
    QImage image(width, rows, QImage::Format_RGB32);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* source =
            bytes + headerSize + stride * std::size_t(bottomUp ? rows - 1 - row : row);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = source + std::size_t(x) * bytesPerPixel;
            // Source bytes are blue, green, red; the fourth byte of 32-bit pixels is ignored.
            target[x] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return image;
}
