#include "host/app/qt/editor/PreviewView.h"

#include <QPainter>

PreviewView::PreviewView(QSize renderSize, QWidget* parent)
    : QWidget(parent), renderSize_(renderSize) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

QSize PreviewView::sizeHint() const {
    // Room for the picture at its own size, up to a size that fits a laptop's screen.
    return renderSize_.boundedTo(QSize(640, 640)) + QSize(16, 16);
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A well like the host's lists and fields: the theme's #window colour.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (picture_.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, tr("Rendering preview…"));
        return;
    }
    const QRect area = rect().adjusted(8, 8, -8, -8);
    QSize shown = picture_.size();
    if (shown.width() > area.width() || shown.height() > area.height()) {
        shown.scale(area.size(), Qt::KeepAspectRatio);
    }
    const QRect target(area.x() + (area.width() - shown.width()) / 2,
                       area.y() + (area.height() - shown.height()) / 2, shown.width(),
                       shown.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}
