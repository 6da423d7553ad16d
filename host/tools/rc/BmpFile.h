// Checking a BMP file before it becomes a BITMAP resource.
#pragma once

#include <optional>
#include <string>

namespace rc {

// What is wrong with `bytes` as a BMP file, or nothing when it is sound: the file and info
// headers are present, the size, planes and bit depth are valid, and the pixel rows that the
// header declares (or, for compressed data, its image size) lie inside the file. The reason is
// a phrase to follow the file's name ("is not a BMP file", "is truncated: ...").
std::optional<std::string> BmpProblem(const std::string& bytes);

}  // namespace rc
