#include "host/classes/images/LoadedImage.h"

#include "host/classes/images/ImageFile.h"

LoadedImage::LoadedImage(const std::string& path) {
    missing = !ReadImageFile(path, texels, error);
}

const MipPyramid& LoadedImage::Pyramid() const {
    return pyramid.Get([this] { return std::make_unique<MipPyramid>(texels); });
}

const SummedAreaTable& LoadedImage::SummedArea() const {
    return summedArea.Get([this] { return std::make_unique<SummedAreaTable>(texels); });
}
