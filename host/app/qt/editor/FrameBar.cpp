#include "host/app/qt/editor/FrameBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

FrameBar::FrameBar(int lastFrame, QWidget* parent)
    : QWidget(parent),
      slider_(new QSlider(Qt::Horizontal, this)),
      field_(new QSpinBox(this)),
      autoKey_(new QToolButton(this)) {
    slider_->setRange(0, lastFrame);
    slider_->setPageStep(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(10);
    slider_->setToolTip(tr("The frame the rollout shows and the preview renders"));
    field_->setRange(0, lastFrame);
    field_->setSuffix(tr(" / %1").arg(lastFrame));
    field_->setAccelerated(true);
    autoKey_->setText(tr("Auto Key"));
    autoKey_->setCheckable(true);
    autoKey_->setToolTip(tr("Animate mode: an edit makes a key at the current frame"));
    // A red switch while it is on, as animation tools show it.
    autoKey_->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 3px 10px; }"
        "QToolButton:checked { background: #c0392b; color: white; border-radius: 3px; }"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Frame"), this));
    layout->addWidget(slider_, 1);
    layout->addWidget(field_);
    layout->addWidget(autoKey_);

    connect(slider_, &QSlider::valueChanged, this, [this](int frame) {
        const QSignalBlocker quiet(field_);
        field_->setValue(frame);
        emit frameChanged(frame);
    });
    connect(field_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
    connect(autoKey_, &QToolButton::toggled, this, &FrameBar::autoKeyToggled);
}

int FrameBar::Frame() const {
    return slider_->value();
}

void FrameBar::SetFrame(int frame) {
    slider_->setValue(frame);
}
