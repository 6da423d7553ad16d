// Pixels into the bytes of an image file with OpenImageIO: ImageIO::Encode.
#pragma once

#include <string>

#include "host/imageio/ImageIO.h"

std::string EncodeImagePixels(ImageFileType type, int width, int height,
                              const std::vector<float>& rgba);
