// The host's registered custom control classes as Qt widgets: CustEdit (number field),
// SpinnerControl (arrows that step on a click and change continuously on a drag), ColorSwatch
// (shows a colour; a click opens a colour picker) and CustButton (a push button; bound to a map
// parameter it shows the map's name).
#pragma once

#include <QColor>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class CustEditWidget : public QLineEdit {
    Q_OBJECT
public:
    explicit CustEditWidget(QWidget* parent);
};

class CustButtonWidget : public QPushButton {
    Q_OBJECT
public:
    CustButtonWidget(const QString& text, QWidget* parent);
};

class SpinnerWidget : public QWidget {
    Q_OBJECT
public:
    explicit SpinnerWidget(QWidget* parent);

    void SetLimits(double minimum, double maximum);
    // The change of one click; a drag changes the value by this much per pixel.
    void SetScale(double scale) { scale_ = scale; }
    void SetValue(double value);  // clamped to the limits; emits nothing
    double Value() const { return value_; }

signals:
    // A click or drag changed the value; `dragging` while the button is still down.
    void valueChanged(double value, bool dragging);
    void buttonDown();
    void buttonUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ChangeTo(double value, bool dragging);

    double value_ = 0.0;
    double minimum_ = -1e30;
    double maximum_ = 1e30;
    double scale_ = 1.0;
    int pressY_ = 0;
    double pressValue_ = 0.0;
    int pressedHalf_ = 0;  // +1 upper arrow, -1 lower arrow, 0 none
    bool dragged_ = false;
};

class ColorSwatchWidget : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatchWidget(QWidget* parent);

    void SetColor(const QColor& color);  // emits nothing
    QColor Color() const { return color_; }
    // The picker a click opened, while it is open.
    QColorDialog* Picker() const { return picker_; }

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color_{Qt::gray};
    QPointer<QColorDialog> picker_;
};
