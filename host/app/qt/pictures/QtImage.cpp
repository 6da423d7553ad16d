#include "host/app/qt/pictures/QtImage.h"

#include <algorithm>
#include <cmath>

namespace {

int EightBits(float value) {
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

QImage ToScreenImage(const FloatImage& image) {
    QImage picture(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const float* texel = image.Texel(x, y);
            row[x] = qRgb(EightBits(texel[0]), EightBits(texel[1]), EightBits(texel[2]));
        }
    }
    return picture;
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
