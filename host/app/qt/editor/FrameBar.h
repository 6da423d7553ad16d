// The editor's time controls: a frame slider with its number field, and the Auto Key switch
// (animate mode: edits make keys at the current frame instead of setting the value).
#pragma once

#include <QWidget>

class QCheckBox;
class QSlider;
class QSpinBox;
class QToolButton;

class FrameBar : public QWidget {
    Q_OBJECT
public:
    FrameBar(int lastFrame, QWidget* parent = nullptr);

    int Frame() const;
    void SetFrame(int frame);
    QSlider* Slider() const { return slider_; }
    QToolButton* AutoKey() const { return autoKey_; }

signals:
    void frameChanged(int frame);
    void autoKeyToggled(bool on);

private:
    QSlider* slider_;
    QSpinBox* field_;
    QToolButton* autoKey_;
};
