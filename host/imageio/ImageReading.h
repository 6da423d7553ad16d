// Image files into pixels with OpenImageIO: ImageIO::Read.
#pragma once

#include <cstdint>
#include <string>

#include "host/imageio/ImageIO.h"

bool ReadImagePixels(const std::string& path, std::int64_t maxPixels, RgbaPixels& pixels,
                     std::string& error);
