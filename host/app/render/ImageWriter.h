// Writes pictures as whole files or not at all: PNG (8 bits), TIFF (16 bits) or OpenEXR (half
// floats), chosen by the file's extension.
#pragma once

#include <stdexcept>
#include <string>

#include "host/classes/images/FloatImage.h"

class ImageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks before any work that path can be written: no special file there (see
// WriteFileAtomically), a folder where a file can be created, and a known extension. Throws
// ImageWriteError "<path>: <reason>".
void CheckImageWritable(const std::string& path);

// Encodes the whole picture in memory, writes it to a temporary file in the target's folder and,
// once all of it is on disk, renames that over the target (path, or the file a symbolic link at
// path leads to; a device, a FIFO or a folder at path is refused, never replaced). On failure (a
// full disk, a file-size limit, ...) path is untouched, the temporary file is gone, and
// ImageWriteError "<path>: <reason>" is thrown (OutOfMemoryError "out of memory writing image
// <path>" when memory runs out); an interrupt (SIGINT, SIGTERM) removes the temporary file too. The
// file holds no write date: the same picture always gives the same bytes. The image's row 0 is the
// picture's top row.
void WriteImageFile(const std::string& path, const FloatImage& image);
