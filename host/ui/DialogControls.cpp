#include "host/ui/DialogControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/DibImage.h"
#include "winuser.h"

namespace {

// A static control with SS_NOTIFY: a click (press and release inside) is reported.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
        }
        QLabel::mouseReleaseEvent(event);
    }
};

bool ClassIs(const std::u16string& name, const char16_t* expected) {
    return QString::fromStdU16String(name).compare(QString::fromStdU16String(expected),
                                                   Qt::CaseInsensitive) == 0;
}

QString Caption(const DialogItemTemplate& item) {
    return QString::fromStdU16String(item.title);
}

std::runtime_error ControlError(const DialogItemTemplate& item, const std::string& what) {
    return std::runtime_error("dialog control " + std::to_string(item.id) + " (class \"" +
                              QString::fromStdU16String(item.windowClass).toStdString() +
                              "\"): " + what);
}

CreatedControl MakeButton(const DialogItemTemplate& item, DialogWindow& dialog) {
    switch (item.style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: {
            auto* button = new QPushButton(Caption(item), &dialog);
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&dialog, button] { dialog.Notify(button, BN_CLICKED); });
            return {button, false};
        }
        case BS_AUTORADIOBUTTON: {
            auto* radio = new QRadioButton(Caption(item), &dialog);
            radio->setAutoExclusive(false);  // the dialog applies Windows' grouping
            QObject::connect(radio, &QRadioButton::clicked, &dialog, [&dialog, radio] {
                dialog.CheckInGroup(radio);
                dialog.Notify(radio, BN_CLICKED);
            });
            return {radio, true};
        }
        case BS_AUTOCHECKBOX: {
            auto* box = new QCheckBox(Caption(item), &dialog);
            QObject::connect(box, &QCheckBox::clicked, &dialog,
                             [&dialog, box] { dialog.Notify(box, BN_CLICKED); });
            return {box, false};
        }
        case BS_GROUPBOX: {
            auto* group = new QGroupBox(Caption(item), &dialog);
            // Group boxes let clicks through to the controls inside them, as on Windows.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            return {group, false};
        }
        default:
            throw ControlError(item, "button style " + std::to_string(item.style & BS_TYPEMASK) +
                                         " is not supported");
    }
}

CreatedControl MakeStatic(const DialogItemTemplate& item, const QRect& pixels, HINSTANCE module,
                          DialogWindow& dialog) {
    auto* label = new ClickableLabel(&dialog);
    if ((item.style & SS_NOTIFY) != 0) {
        label->onClick = [&dialog, label] { dialog.Notify(label, STN_CLICKED); };
    }
    switch (item.style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_RIGHT:
        case SS_CENTER: {
            const Qt::Alignment horizontal = (item.style & SS_TYPEMASK) == SS_RIGHT ? Qt::AlignRight
                                             : (item.style & SS_TYPEMASK) == SS_CENTER
                                                 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
            label->setAlignment(horizontal | Qt::AlignTop);
            label->setWordWrap(true);
            label->setText(Caption(item));
            label->setGeometry(pixels);
            break;
        }
        case SS_BITMAP: {
            if (!item.titleIsOrdinal) {
                throw ControlError(item, "a picture must name its bitmap by number");
            }
            HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(item.titleOrdinal), RT_BITMAP);
            const QImage image = ImageFromDib(LockResource(LoadResource(module, found)),
                                              SizeofResource(module, found));
            if (image.isNull()) {
                throw ControlError(item, "bitmap " + std::to_string(item.titleOrdinal) +
                                             " is missing or not an uncompressed bitmap");
            }
            label->setPixmap(QPixmap::fromImage(image));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A bitmap static sizes itself to its image (and its edge), keeping its corner.
            int edge = 0;
            if ((item.style & SS_SUNKEN) != 0) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setLineWidth(1);
                edge = 1;
            }
            label->setGeometry(pixels.x(), pixels.y(), image.width() + 2 * edge,
                               image.height() + 2 * edge);
            return {label, false};
        }
        default:
            throw ControlError(item, "static style " + std::to_string(item.style & SS_TYPEMASK) +
                                         " is not supported");
    }
    return {label, false};
}

}  // namespace

CreatedControl CreateDialogControl(const DialogItemTemplate& item, const QRect& pixels,
                                   HINSTANCE module, DialogWindow& dialog) {
    CreatedControl created;
    if (ClassIs(item.windowClass, u"BUTTON")) {
        created = MakeButton(item, dialog);
    } else if (ClassIs(item.windowClass, u"STATIC")) {
        created = MakeStatic(item, pixels, module, dialog);
        return created;
    } else if (ClassIs(item.windowClass, u"CustEdit")) {
        auto* edit = new CustEditWidget(&dialog);
        QObject::connect(edit, &QLineEdit::textEdited, &dialog,
                         [&dialog, edit] { dialog.Notify(edit, EN_CHANGE); });
        created = {edit, false};
    } else if (ClassIs(item.windowClass, u"SpinnerControl")) {
        auto* spinner = new SpinnerWidget(&dialog);
        QObject::connect(spinner, &SpinnerWidget::valueChanged, &dialog,
                         [&dialog, spinner] { dialog.Notify(spinner, EN_CHANGE); });
        created = {spinner, false};
    } else if (ClassIs(item.windowClass, u"CustButton")) {
        auto* button = new CustButtonWidget(Caption(item), &dialog);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, button] { dialog.Notify(button, BN_CLICKED); });
        created = {button, false};
    } else if (ClassIs(item.windowClass, u"ColorSwatch")) {
        auto* swatch = new ColorSwatchWidget(&dialog);
        QObject::connect(swatch, &ColorSwatchWidget::colorChanged, &dialog,
                         [&dialog, swatch] { dialog.Notify(swatch, EN_CHANGE); });
        created = {swatch, false};
    } else {
        throw ControlError(item, "no such window class");
    }
    created.widget->setGeometry(pixels);
    return created;
}
