// kaleidra swatch: the map's viewport swatch as the host draws it, written as an image.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "Commands.h"
#include "SimpleTexHandleMaker.h"
#include "render/ImageWriter.h"
#include "session/OpenedMap.h"

namespace {

constexpr int kLargestSwatch = 8192;

struct SwatchOptions {
    MapArguments map;
    std::string output;
    int size = 64;
    int time = 0;
};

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

int RunSwatch(const std::string& pluginPath, const SwatchOptions& options) {
    if (options.size <= 0 || options.size > kLargestSwatch) {
        throw std::runtime_error("--size " + std::to_string(options.size) +
                                 ": the swatch's edge must be 1 to " +
                                 std::to_string(kLargestSwatch) + " pixels");
    }
    OpenedMap opened(pluginPath, options.map.scenePath, options.map.mapName);
    SimpleTexHandleMaker maker(options.size);
    Interval valid = FOREVER;
    std::unique_ptr<BITMAPINFO, FreeDib> dib(opened.Map()->GetVPDisplayDIB(
        options.time, maker, valid, FALSE, options.size, options.size));
    WriteImageFile(options.output, DibToImage(*dib));
    ReportMissingFiles("swatch", opened.Session());
    return 0;
}

}  // namespace

CommandAction AddSwatchCommand(CLI::App& app) {
    auto options = std::make_shared<SwatchOptions>();
    CLI::App* command = app.add_subcommand(
        "swatch", "Writes the map's viewport swatch, as the host draws it, to an image file");
    AddMapArguments(*command, options->map);
    command->add_option("-o,--output", options->output, "The image file to write (PNG, ...)")
        ->required();
    command->add_option("--size", options->size, "The swatch's edge in pixels (1 to 8192)")
        ->capture_default_str();
    command->add_option("--time", options->time, "The time in ticks")->capture_default_str();
    return [command, options] {
        return RunCommand("swatch",
                          [&] { return RunSwatch(PluginPathOption(*command), *options); });
    };
}
