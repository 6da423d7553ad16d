#include "host/app/qt/pictures/QtImage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/app/render/Renderer.h"

namespace {

int EightBits(float value) {
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

QImage ToScreenImage(const FloatImage& image) {
    QImage picture(image.width, image.height, QImage::Format_RGB32);
    ToScreenImage(image, 1, picture);
    return picture;
}

void ToScreenImage(const FloatImage& image, int block, QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    if (block < 1 || image.width != DraftSide(width, block) ||
        image.height != DraftSide(height, block)) {
        throw std::invalid_argument("a draft's texels do not cover its picture");
    }
    if (picture.format() != QImage::Format_RGB32) {
        throw std::invalid_argument("a screen image is RGB32");
    }
    for (int row = 0; row < image.height; ++row) {
        // The squares' first line, then its copies below as far as the picture goes.
        const int top = row * block;
        auto* first = reinterpret_cast<QRgb*>(picture.scanLine(top));
        for (int column = 0; column < image.width; ++column) {
            const float* texel = image.Texel(column, row);
            const QRgb colour = qRgb(EightBits(texel[0]), EightBits(texel[1]), EightBits(texel[2]));
            const int left = column * block;
            std::fill(first + left, first + std::min(left + block, width), colour);
        }
        for (int y = top + 1; y < std::min(top + block, height); ++y) {
            std::copy(first, first + width, reinterpret_cast<QRgb*>(picture.scanLine(y)));
        }
    }
}

FloatImage FromScreenImage(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    FloatImage image(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            float* texel = image.Texel(x, y);
            for (int c = 0; c < 4; ++c) {
                texel[c] = static_cast<float>(row[x * 4 + c]) / 255.0f;
            }
        }
    }
    return image;
}
