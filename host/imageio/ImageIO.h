// The image-file module's interface. Everything that reads or writes image files with
// OpenImageIO lives in the module kaleidra_imageio.so, which the host opens only when a bitmap is
// first read or a picture first written: OpenImageIO and the libraries it links (codecs, video,
// geodata, ...) cost a tenth of a second to load, more than most commands take to run. The
// interface carries plain pixels, so the module needs none of the host's libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file types pictures are written as, each with its one sample format.
enum class ImageFileType {
    Png,      // 8 bits per channel, RGB
    Tiff,     // 16 bits per channel, RGB
    OpenExr,  // half floats, RGBA
};

// Pixels as linear float RGBA, four floats per pixel, row by row.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

class ImageIO {
public:
    // Reads the first subimage of the file at path into pixels, rows bottom-up (row 0 is the
    // file's last). Values are kept as stored: no colour space conversion, colour not multiplied
    // by alpha; integer formats are scaled to [0, 1]. One channel is grey, two are grey and
    // alpha, three or more RGB with the file's alpha channel when it has one, else alpha 1. A
    // header declaring more than maxPixels pixels is refused before anything is allocated. On
    // failure returns false with pixels empty and the reason in error (OpenImageIO's, or one
    // naming the file); never throws.
    virtual bool Read(const std::string& path, std::int64_t maxPixels, RgbaPixels& pixels,
                      std::string& error) const = 0;

    // The whole file of type holding width x height pixels of rgba (rows top-down, alpha dropped
    // where the type has none), encoded in memory. No write date goes in: the same pixels give
    // the same bytes. Throws std::runtime_error with the encoder's reason, std::bad_alloc when
    // memory runs out.
    virtual std::string Encode(ImageFileType type, int width, int height,
                               const std::vector<float>& rgba) const = 0;

protected:
    ~ImageIO() = default;
};

// The module's file name, and its one export: the module's ImageIO, alive as long as the module is
// loaded.
constexpr const char* kImageIOModule = "kaleidra_imageio.so";
constexpr const char* kImageIOEntry = "kaleidra_imageio";
extern "C" __attribute__((visibility("default"))) const ImageIO* kaleidra_imageio();
