// The preview picture, drawn as large as the space allows without stretching it, centred on a
// dark backdrop; a note in its place until the first picture arrives.
#pragma once

#include <QImage>
#include <QWidget>

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QSize renderSize, QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QSize renderSize_;
};
