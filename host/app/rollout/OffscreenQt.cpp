#include "rollout/OffscreenQt.h"

std::unique_ptr<QApplication> StartOffscreenQt() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kaleidra";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

FloatImage ToFloatImage(const QImage& picture) {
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
