// Reading an image file (any format OpenImageIO reads) into linear float RGBA, through the
// image-file module.
#pragma once

#include <cstdint>
#include <string>

#include "host/classes/images/FloatImage.h"

// The most pixels an image file may declare (64 megapixels, 8192 x 8192). A file's header is
// checked against it before anything is allocated: a few bytes of PNG can declare billions.
constexpr std::int64_t kMaxImagePixels = 8192LL * 8192LL;

// Reads the first subimage of the file at path. Values are kept exactly as stored: no colour
// space conversion, colour not multiplied by alpha; integer formats are scaled to [0, 1] (8-bit
// values divided by 255). One channel is grey, two are grey and alpha, three or more are RGB with
// the file's alpha channel when it has one, otherwise alpha 1. Only regular files are read (a
// FIFO or a device such as /dev/zero could block or never end), and only images of at most
// kMaxImagePixels pixels. On failure returns false, leaves image empty and puts the reason
// (OpenImageIO's, one naming the file, or why the image-file module cannot be loaded) into error.
bool ReadImageFile(const std::string& path, FloatImage& image, std::string& error);
