#include "host/ui/DialogUnits.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// The bitmap font that older templates name has no scalable file on Linux; Liberation Sans
// (Debian's fonts-liberation) has the same widths as the sans-serif faces Windows puts in its
// place.
const char* const kSansSerifStandIn = "Liberation Sans";

}  // namespace

int MulDivRounded(int value, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = std::abs(std::int64_t{denominator}) / 2;
    const std::int64_t rounded = (product >= 0) == (denominator > 0)
                                     ? (std::abs(product) + half) / std::abs(denominator)
                                     : -((std::abs(product) + half) / std::abs(denominator));
    return static_cast<int>(rounded);
}

void SubstituteWindowsSansSerif() {
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "Microsoft Sans Serif"}) {
        const QString family = QString::fromLatin1(face);
        if (!QFont::substitutes(family).contains(QString::fromLatin1(kSansSerifStandIn))) {
            QFont::insertSubstitution(family, QString::fromLatin1(kSansSerifStandIn));
        }
    }
}

QFont DialogFont(const std::u16string& typeface, int pointSize, int weight, bool italic) {
    SubstituteWindowsSansSerif();
    QFont font(QString::fromStdU16String(typeface));
    // A negative height in Windows' sense: the character height without internal leading.
    font.setPixelSize(MulDivRounded(pointSize, kScreenDpi, kPointsPerInch));
    if (weight >= 600) {
        font.setWeight(QFont::Bold);
    }
    font.setItalic(italic);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetricsF metrics(font);
    const double letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Windows' cell height covers the whole ascent and descent, each rounded up to a pixel.
    const int height = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    return DialogBaseUnits{letters / 52.0, height};
}

int HorizontalUnitsToPixels(const DialogBaseUnits& units, int value) {
    return static_cast<int>(std::lround(value * units.x / 4.0));
}

int VerticalUnitsToPixels(const DialogBaseUnits& units, int value) {
    return MulDivRounded(value, units.y, 8);
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    return QRect(HorizontalUnitsToPixels(units, x), VerticalUnitsToPixels(units, y),
                 HorizontalUnitsToPixels(units, cx), VerticalUnitsToPixels(units, cy));
}
