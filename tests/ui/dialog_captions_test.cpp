// The rollout (dialog template 114 of the loaded plug-in) as the host's window system draws it in
// the host's theme: every caption fits in its control beside the control's own indicator or
// bevel, and what one control draws keeps clear of what its neighbours draw. A dialog placed by
// base units that do not match the font it draws with clips "Saturation (%)" to "Saturation" and
// runs "Material ID" into the radio button beside it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <sstream>
#include <string>
#include <vector>

#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "tests/support/LoadedPluginFixture.h"
#include "winuser.h"

namespace {

constexpr int kRolloutTemplate = 114;
// The least room between a caption and what is drawn beside it on the same row: anti-aliased
// text one pixel from an indicator reads as touching it.
constexpr int kCaptionClearance = 2;

// What a control draws, in the dialog's coordinates.
struct Drawn {
    QString name;
    QRect extent;
    bool isCaption = false;  // text, with any indicator it sits beside
};

std::string Describe(const QRect& r) {
    std::ostringstream out;
    out << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
    return out.str();
}

class DialogCaptionsTest : public LoadedPluginTest {
protected:
    void SetUp() override {
        handle = CreateDialogParamW(plugin->Module(), MAKEINTRESOURCEW(kRolloutTemplate), nullptr,
                                    nullptr, 0);
        ASSERT_NE(handle, nullptr);
        dialog = qobject_cast<DialogWindow*>(WidgetOf(handle));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { DestroyWindow(handle); }

    // Notes in `misfits` a caption of `width` x `height` pixels that does not fit in `room`.
    void CheckFits(const QString& name, int width, int height, const QRect& room) {
        if (width > room.width() || height > room.height()) {
            misfits += "\"" + name.toStdString() + "\" needs " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels, its control has " +
                       std::to_string(room.width()) + "x" + std::to_string(room.height()) + "\n";
        }
    }

    // A radio button or check box: the indicator, then the caption in the style's room for it.
    Drawn IndicatorCaption(QAbstractButton* button, QStyle::SubElement indicator,
                           QStyle::SubElement contents) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle* style = button->style();
        const QRect box = style->subElementRect(indicator, &option, button);
        const QRect room = style->subElementRect(contents, &option, button);
        const QFontMetrics metrics(button->font());
        const QSize text(metrics.horizontalAdvance(button->text()), metrics.height());
        CheckFits(button->text(), text.width(), text.height(), room);
        const QRect caption =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, text, room);
        return {button->text(), box.united(caption).translated(button->pos()), true};
    }

    Drawn LabelCaption(QLabel* label) {
        const QFontMetrics metrics(label->font());
        const QSize text(metrics.horizontalAdvance(label->text()), metrics.height());
        const QRect room = label->contentsRect();
        CheckFits(label->text(), text.width(), text.height(), room);
        const QRect caption = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), text, room);
        return {label->text(), caption.translated(label->pos()), true};
    }

    // A push button draws its whole bevel; the caption goes in the room inside it, with the
    // style's button margin around it.
    Drawn ButtonCaption(QPushButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle* style = button->style();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const QFontMetrics metrics(button->font());
        CheckFits(button->text(), metrics.horizontalAdvance(button->text()) + margin,
                  metrics.height(), room);
        return {button->text(), button->geometry(), false};
    }

    // A group box's frame holds other controls; its title is what may run into them.
    Drawn GroupTitle(QGroupBox* group) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        const QFontMetrics metrics(group->font());
        if (!group->rect().contains(title)) {
            misfits += "the title \"" + group->title().toStdString() + "\" at " + Describe(title) +
                       " leaves its box " + Describe(group->rect()) + "\n";
        }
        CheckFits(group->title(), metrics.horizontalAdvance(group->title()), metrics.height(),
                  title);
        return {group->title(), title.translated(group->pos()), true};
    }

    std::vector<Drawn> DrawnControls() {
        std::vector<Drawn> drawn;
        for (int i = 0; i < dialog->ControlCount(); ++i) {
            QWidget* control = dialog->ControlAt(i);
            if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                drawn.push_back(IndicatorCaption(radio, QStyle::SE_RadioButtonIndicator,
                                                 QStyle::SE_RadioButtonContents));
            } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                drawn.push_back(IndicatorCaption(box, QStyle::SE_CheckBoxIndicator,
                                                 QStyle::SE_CheckBoxContents));
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                drawn.push_back(ButtonCaption(button));
            } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
                drawn.push_back(GroupTitle(group));
            } else if (auto* label = qobject_cast<QLabel*>(control);
                       label && label->pixmap().isNull()) {
                drawn.push_back(LabelCaption(label));
            } else {
                // Pictures, edit fields, spinners and swatches fill their rectangles.
                drawn.push_back({QString::fromLatin1(control->metaObject()->className()),
                                 control->geometry(), false});
            }
        }
        return drawn;
    }

    HWND handle = nullptr;
    DialogWindow* dialog = nullptr;
    std::string misfits;  // one line per caption that does not fit, from DrawnControls
};

TEST_F(DialogCaptionsTest, EveryCaptionFitsItsControl) {
    int captions = 0;
    for (const Drawn& drawn : DrawnControls()) {
        captions += drawn.isCaption ? 1 : 0;
    }
    EXPECT_EQ(misfits, "");
    // Radio buttons, labels and group titles were all measured, not taken for plain rectangles.
    EXPECT_GT(captions, 20);
}

TEST_F(DialogCaptionsTest, NeighbouringControlsKeepClearOfEachOther) {
    const std::vector<Drawn> drawn = DrawnControls();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            const bool sameRow =
                a.extent.top() <= b.extent.bottom() && b.extent.top() <= a.extent.bottom();
            if (!sameRow) {
                continue;
            }
            // Pixels between the two on their row; negative when they share columns.
            const int gap = std::max(b.extent.left() - a.extent.right() - 1,
                                     a.extent.left() - b.extent.right() - 1);
            const int needed = a.isCaption || b.isCaption ? kCaptionClearance : 0;
            EXPECT_GE(gap, needed)
                << "\"" << a.name.toStdString() << "\" " << Describe(a.extent) << " and \""
                << b.name.toStdString() << "\" " << Describe(b.extent);
        }
    }
}

}  // namespace
