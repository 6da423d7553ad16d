#include "host/ui/CustomControls.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

CustEditWidget::CustEditWidget(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setTextMargins(0, 0, 0, 0);
}

CustButtonWidget::CustButtonWidget(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

SpinnerWidget::SpinnerWidget(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeVerCursor);
}

void SpinnerWidget::SetLimits(double minimum, double maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    value_ = std::clamp(value_, minimum_, maximum_);
}

void SpinnerWidget::SetValue(double value) {
    value_ = std::clamp(value, minimum_, maximum_);
}

void SpinnerWidget::ChangeTo(double value, bool dragging) {
    const double clamped = std::clamp(value, minimum_, maximum_);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    emit valueChanged(value_, dragging);
}

void SpinnerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    const int middle = all.height() / 2;
    const QRect upper(0, 0, all.width(), middle);
    const QRect lower(0, middle, all.width(), all.height() - middle);
    for (const QRect& half : {upper, lower}) {
        const bool pressed =
            (pressedHalf_ > 0 && half == upper) || (pressedHalf_ < 0 && half == lower);
        painter.fillRect(half, palette().color(pressed ? QPalette::Mid : QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(half.adjusted(0, 0, -1, -1));
    }
    // One small triangle per half, pointing away from the middle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    const int cx = all.width() / 2;
    const int w = std::max(1, all.width() / 2 - 1);
    painter.drawPolygon(QPolygon({QPoint(cx - w, middle - 2), QPoint(cx + w, middle - 2),
                                  QPoint(cx, std::max(1, middle - 2 - w))}));
    painter.drawPolygon(QPolygon({QPoint(cx - w, middle + 2), QPoint(cx + w, middle + 2),
                                  QPoint(cx, std::min(all.height() - 2, middle + 2 + w))}));
}

void SpinnerWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressY_ = event->position().toPoint().y();
    pressValue_ = value_;
    pressedHalf_ = pressY_ < height() / 2 ? 1 : -1;
    dragged_ = false;
    emit buttonDown();
    update();
}

void SpinnerWidget::mouseMoveEvent(QMouseEvent* event) {
    if (pressedHalf_ == 0) {
        return;
    }
    // Dragging upwards raises the value, one step of the scale per pixel.
    const int pixels = pressY_ - event->position().toPoint().y();
    if (pixels != 0) {
        dragged_ = true;
    }
    if (dragged_) {
        ChangeTo(pressValue_ + pixels * scale_, true);
    }
}

void SpinnerWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressedHalf_ == 0) {
        return;
    }
    if (!dragged_) {
        ChangeTo(value_ + pressedHalf_ * scale_, false);
    }
    pressedHalf_ = 0;
    dragged_ = false;
    emit buttonUp();
    update();
}

ColorSwatchWidget::ColorSwatchWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatchWidget::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void ColorSwatchWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatchWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    if (picker_ == nullptr) {
        picker_ = new QColorDialog(color_, this);
        picker_->setAttribute(Qt::WA_DeleteOnClose);
        connect(picker_, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
            if (chosen.isValid() && chosen != color_) {
                SetColor(chosen);
                emit colorChanged(color_);
            }
        });
    }
    picker_->setCurrentColor(color_);
    picker_->open();
}
