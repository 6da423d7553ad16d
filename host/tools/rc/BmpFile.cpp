#include "host/tools/rc/BmpFile.h"

#include <cstdint>
#include <cstdlib>

namespace rc {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::uint16_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::int32_t I32(const std::string& bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

bool IsBitCount(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<std::string> BmpProblem(const std::string& bytes) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return "is not a BMP file";
    }
    const std::uint32_t infoSize = U32(bytes, 14);
    if (infoSize < kInfoHeaderSize || infoSize > bytes.size() - kFileHeaderSize) {
        return "is not a BMP file";
    }
    const std::int32_t width = I32(bytes, 18);
    const std::int32_t height = I32(bytes, 22);  // negative: rows stored top-down
    const std::uint16_t planes = U16(bytes, 26);
    const std::uint16_t bitCount = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    const std::uint32_t imageSize = U32(bytes, 34);
    const std::uint32_t pixelOffset = U32(bytes, 10);
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        return "declares an invalid size " + std::to_string(width) + " x " + std::to_string(height);
    }
    if (planes != 1 || !IsBitCount(bitCount)) {
        return "declares an invalid format (" + std::to_string(planes) + " planes, " +
               std::to_string(bitCount) + " bits per pixel)";
    }
    // The pixels start at the offset the file header gives, after the headers.
    if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > bytes.size()) {
        return "declares its pixels at offset " + std::to_string(pixelOffset) +
               ", outside the file";
    }
    const std::uint64_t available = bytes.size() - pixelOffset;
    std::uint64_t needed = imageSize;
    if (compression == kBiRgb || compression == kBiBitfields || compression == kBiAlphaBitfields) {
        // Rows are padded to whole 32-bit words. 64 bits hold any 31-bit width and height.
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
        needed = rowBytes * static_cast<std::uint64_t>(std::llabs(height));
    } else if (imageSize == 0) {
        return "declares compressed pixels without their size";
    }
    if (needed > available) {
        return "is truncated: " + std::to_string(width) + " x " +
               std::to_string(std::llabs(height)) + " pixels need " + std::to_string(needed) +
               " bytes, the file holds " + std::to_string(available);
    }
    return std::nullopt;
}

}  // namespace rc
