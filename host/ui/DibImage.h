// A device-independent bitmap as RT_BITMAP resources hold it (BITMAPINFOHEADER, then the rows)
// turned into an image.
#pragma once

#include <QImage>
#include <cstddef>

// Uncompressed 24- and 32-bit bitmaps, bottom-up or top-down. A null image for anything else
// or for bytes that end early.
QImage ImageFromDib(const void* data, std::size_t size);
