#include "host/app/qt/pictures/BarChartPicture.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kBarWidth = 14;
constexpr int kGroupGap = 18;
constexpr int kGroupWidth = 3 * kBarWidth + kGroupGap;
constexpr int kPlotLeft = 70;      // room for the axis labels and title
constexpr int kPlotTop = 70;       // room for the title and the legend
constexpr int kPlotHeight = 240;   // 100 %
constexpr int kNameRoom = 120;     // below the plot: the entries' names, slanted
constexpr int kNameLength = 120;   // the longest name, in pixels along its slant
constexpr int kRightMargin = 100;  // the last name slants out past the plot

// Qt's notes on its own set-up (a missing runtime folder, say) are no concern of the user's:
// only critical messages reach standard error.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

// Qt draws text only with an application object; a command line tool has none and no display,
// so one on the offscreen platform lives for the rest of the process.
void EnsureGuiApplication() {
    if (QGuiApplication::instance()) {
        return;
    }
    qInstallMessageHandler(QuietMessages);
    if (!std::getenv("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "kaleidra";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(argc, argv);
}

QColor BarColour(std::size_t bar) {
    return QColor(kBarColours[bar][0], kBarColours[bar][1], kBarColours[bar][2]);
}

void DrawAxis(QPainter& painter, int plotWidth) {
    const int base = kPlotTop + kPlotHeight;
    const QFontMetrics metrics(painter.font());
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const int y = base - tenth * kPlotHeight / 10;
        painter.setPen(QColor(tenth % 5 == 0 ? 160 : 220, tenth % 5 == 0 ? 160 : 220,
                              tenth % 5 == 0 ? 160 : 220));
        painter.drawLine(kPlotLeft, y, kPlotLeft + plotWidth, y);
        const QString label = QString::number(tenth * 10) + " %";
        painter.setPen(Qt::black);
        painter.drawText(kPlotLeft - 8 - metrics.horizontalAdvance(label),
                         y + metrics.ascent() / 2 - 1, label);
    }
    painter.drawLine(kPlotLeft, kPlotTop, kPlotLeft, base);
    painter.save();
    painter.translate(16, kPlotTop + kPlotHeight / 2);
    painter.rotate(-90);
    const QString axis = QStringLiteral("share");
    painter.drawText(-metrics.horizontalAdvance(axis) / 2, metrics.ascent() / 2, axis);
    painter.restore();
}

void DrawLegend(QPainter& painter, const BarChart& chart, int right) {
    const QFontMetrics metrics(painter.font());
    int x = right;
    const int y = kPlotTop - 22;
    for (std::size_t b = chart.bars.size(); b-- > 0;) {
        const QString text = QString::fromStdString(chart.bars[b]);
        x -= metrics.horizontalAdvance(text) + 24;
        painter.fillRect(x, y - 10, 12, 12, BarColour(b));
        painter.setPen(Qt::black);
        painter.drawText(x + 17, y, text);
        x -= 12;
    }
}

void DrawGroups(QPainter& painter, const BarChart& chart) {
    const int base = kPlotTop + kPlotHeight;
    const QFontMetrics metrics(painter.font());
    for (std::size_t g = 0; g < chart.groups.size(); ++g) {
        const int left = kPlotLeft + kGroupGap / 2 + static_cast<int>(g) * kGroupWidth;
        for (std::size_t b = 0; b < 3; ++b) {
            const double value = std::clamp(chart.groups[g].values[b], 0.0, 1.0);
            const int height = static_cast<int>(value * kPlotHeight + 0.5);
            painter.fillRect(left + static_cast<int>(b) * kBarWidth, base - height, kBarWidth - 1,
                             height, BarColour(b));
        }
        // The name hangs slanted from the group's middle, so long names do not overlap.
        const QString name = metrics.elidedText(QString::fromStdString(chart.groups[g].name),
                                                Qt::ElideRight, kNameLength);
        painter.save();
        painter.translate(left + 3 * kBarWidth / 2, base + 8);
        painter.rotate(40);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent() / 2, name);
        painter.restore();
    }
}

}  // namespace

FloatImage DrawBarChart(const BarChart& chart) {
    EnsureGuiApplication();
    const int plotWidth = std::max(466, static_cast<int>(chart.groups.size()) * kGroupWidth);
    const int width = kPlotLeft + plotWidth + kRightMargin;
    const int height = kPlotTop + kPlotHeight + kNameRoom;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        DrawAxis(painter, plotWidth);
        DrawGroups(painter, chart);
        DrawLegend(painter, chart, kPlotLeft + plotWidth);
        QFont titleFont = font;
        titleFont.setPixelSize(16);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(kPlotLeft, 24, QString::fromStdString(chart.title));
    }
    // v / 255 writes back as v in 8 bits.
    FloatImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float* out = image.Texel(x, y);
            out[0] = static_cast<float>(qRed(row[x])) / 255.0f;
            out[1] = static_cast<float>(qGreen(row[x])) / 255.0f;
            out[2] = static_cast<float>(qBlue(row[x])) / 255.0f;
            out[3] = 1.0f;
        }
    }
    return image;
}
