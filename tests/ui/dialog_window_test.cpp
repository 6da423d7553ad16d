// Dialog template 114 of the loaded plug-in built by the host's window system: each control's
// widget, caption, check state and pixel rectangle against the template's own bytes; Windows'
// radio grouping; notifications reaching the dialog procedure as WM_COMMAND.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ui/CustomControls.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "resources/resource.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/dialog_template_reader.h"
#include "winuser.h"

namespace {

constexpr int kRolloutTemplate = 114;
constexpr std::uint32_t kGroupStyle = 0x00020000;  // WS_GROUP

struct ProcCall {
    HWND dialog;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<ProcCall> procCalls;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    procCalls.push_back(ProcCall{dialog, message, wParam, lParam});
    return message == WM_COMMAND ? TRUE : FALSE;
}

std::uint16_t Le16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int32_t Le32(const BYTE* p) {
    return static_cast<std::int32_t>(std::uint32_t{Le16(p)} | (std::uint32_t{Le16(p + 2)} << 16));
}

QString Text(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

class DialogWindowTest : public LoadedPluginTest {
protected:
    void SetUp() override {
        procCalls.clear();
        HINSTANCE module = plugin->Module();
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kRolloutTemplate), RT_DIALOG);
        ASSERT_NE(found, nullptr);
        templateBytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        templateSize = SizeofResource(module, found);
        decoded = DialogTemplateReader(templateBytes, templateSize).Read();
        handle = CreateDialogParamW(module, MAKEINTRESOURCEW(kRolloutTemplate), nullptr,
                                    RecordingProc, 77);
        ASSERT_NE(handle, nullptr);
        dialog = qobject_cast<DialogWindow*>(WidgetOf(handle));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { DestroyWindow(handle); }

    // The dialog's base units worked out from the template's font entry: the font's height in
    // pixels at 96 dpi; the exact average width of the 52 Latin letters (not rounded to whole
    // pixels as Windows rounds it: the scalable stand-in font is wider on average than the
    // rounding leaves room for); the cell height with ascent and descent each rounded up.
    QFont TemplateFont() const {
        QFont font(Text(decoded.typeface));
        font.setPixelSize((decoded.pointSize * 96 + 36) / 72);
        return font;
    }
    double BaseX() const {
        return QFontMetricsF(TemplateFont())
                   .horizontalAdvance(
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
               52.0;
    }
    int BaseY() const {
        const QFontMetricsF metrics(TemplateFont());
        return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    }
    int ScaleX(int units) const { return static_cast<int>(std::lround(units * BaseX() / 4.0)); }
    int ScaleY(int units) const { return (units * BaseY() + 4) / 8; }
    QRect Pixels(const DecodedDialogItem& item) const {
        return QRect(ScaleX(item.x), ScaleY(item.y), ScaleX(item.cx), ScaleY(item.cy));
    }
    // Bitmap 103's width and height from its BITMAPINFOHEADER.
    QSize LogoSize() const {
        HINSTANCE module = plugin->Module();
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(103), RT_BITMAP);
        const auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        return QSize(Le32(dib + 4), Le32(dib + 8));
    }
    std::vector<ProcCall> Commands() const {
        std::vector<ProcCall> commands;
        for (const ProcCall& call : procCalls) {
            if (call.message == WM_COMMAND) {
                commands.push_back(call);
            }
        }
        return commands;
    }

    const BYTE* templateBytes = nullptr;
    std::size_t templateSize = 0;
    DecodedDialog decoded;
    HWND handle = nullptr;
    DialogWindow* dialog = nullptr;
};

TEST_F(DialogWindowTest, DialogFontIsTheMetricCompatibleSubstituteAndSizesTheDialog) {
    ASSERT_TRUE(decoded.hasFont);
    EXPECT_EQ(QFontInfo(dialog->font()).family(), QStringLiteral("Liberation Sans"))
        << "the fonts-liberation package serves \"MS Sans Serif\"";
    EXPECT_DOUBLE_EQ(dialog->BaseUnits().x, BaseX());
    EXPECT_EQ(dialog->BaseUnits().y, BaseY());
    EXPECT_EQ(dialog->size(), QSize(ScaleX(decoded.cx), ScaleY(decoded.cy)));
}

TEST_F(DialogWindowTest, EachControlMatchesItsTemplateEntry) {
    ASSERT_EQ(dialog->ControlCount(), static_cast<int>(decoded.items.size()));
    for (std::size_t i = 0; i < decoded.items.size(); ++i) {
        const DecodedDialogItem& item = decoded.items[i];
        QWidget* widget = dialog->ControlAt(static_cast<int>(i));
        SCOPED_TRACE("control " + std::to_string(i) + ", ID " + std::to_string(item.id));
        EXPECT_EQ(dialog->ControlId(widget), static_cast<int>(item.id));
        EXPECT_TRUE(widget->isVisibleTo(dialog));
        const std::uint32_t buttonKind = item.style & 0xF;
        const std::uint32_t staticKind = item.style & 0x1F;
        QRect expected = Pixels(item);
        if (item.windowClass == "BUTTON" && buttonKind == 9) {  // auto radio button
            auto* radio = qobject_cast<QAbstractButton*>(widget);
            ASSERT_NE(radio, nullptr);
            EXPECT_STREQ(widget->metaObject()->className(), "QRadioButton");
            EXPECT_EQ(radio->text(), Text(item.title));
            EXPECT_FALSE(radio->isChecked());
        } else if (item.windowClass == "BUTTON" && buttonKind == 0) {
            EXPECT_STREQ(widget->metaObject()->className(), "QPushButton");
            EXPECT_EQ(static_cast<QAbstractButton*>(widget)->text(), Text(item.title));
        } else if (item.windowClass == "BUTTON" && buttonKind == 7) {
            EXPECT_STREQ(widget->metaObject()->className(), "QGroupBox");
            EXPECT_EQ(static_cast<QGroupBox*>(widget)->title(), Text(item.title));
        } else if (item.windowClass == "STATIC" && staticKind == 0xE) {  // picture
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(item.titleIsOrdinal);
            EXPECT_EQ(label->pixmap().size(), LogoSize());
            // A bitmap static takes its image's size plus its one-pixel sunken edge.
            expected.setSize(LogoSize() + QSize(2, 2));
        } else if (item.windowClass == "STATIC") {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), Text(item.title));
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      staticKind == 2 ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            const std::map<std::string, std::string> customClasses = {
                {"CustEdit", "CustEditWidget"},
                {"SpinnerControl", "SpinnerWidget"},
                {"ColorSwatch", "ColorSwatchWidget"}};
            ASSERT_EQ(customClasses.count(item.windowClass), 1u) << item.windowClass;
            EXPECT_EQ(widget->metaObject()->className(), customClasses.at(item.windowClass));
        }
        EXPECT_EQ(widget->geometry(), expected);
    }
}

// Clicking an auto radio button unchecks every other auto radio button of its Windows group
// (from the nearest WS_GROUP control at or before it to the next one) and nothing else.
TEST_F(DialogWindowTest, AutoRadioButtonsFollowWindowsGrouping) {
    std::vector<int> groupOf(decoded.items.size());
    int group = 0;
    for (std::size_t i = 0; i < decoded.items.size(); ++i) {
        if (i > 0 && (decoded.items[i].style & kGroupStyle) != 0) {
            ++group;
        }
        groupOf[i] = group;
    }
    std::vector<std::size_t> radios;
    for (std::size_t i = 0; i < decoded.items.size(); ++i) {
        if (decoded.items[i].windowClass == "BUTTON" && (decoded.items[i].style & 0xF) == 9) {
            radios.push_back(i);
        }
    }
    ASSERT_EQ(radios.size(), 8u);
    auto radio = [&](std::size_t i) {
        return static_cast<QAbstractButton*>(dialog->ControlAt(static_cast<int>(i)));
    };
    for (std::size_t clicked : radios) {
        SCOPED_TRACE("clicked control " + std::to_string(clicked));
        for (std::size_t other : radios) {
            radio(other)->setChecked(true);
        }
        QTest::mouseClick(radio(clicked), Qt::LeftButton);
        for (std::size_t other : radios) {
            const bool expectChecked = other == clicked || groupOf[other] != groupOf[clicked];
            EXPECT_EQ(radio(other)->isChecked(), expectChecked) << "control " << other;
        }
        // A second click leaves an auto radio button checked.
        QTest::mouseClick(radio(clicked), Qt::LeftButton);
        EXPECT_TRUE(radio(clicked)->isChecked());
    }
}

TEST_F(DialogWindowTest, ProcedureGetsInitDialogWithTheInitParameter) {
    ASSERT_FALSE(procCalls.empty());
    EXPECT_EQ(procCalls.front().message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(procCalls.front().lParam, 77);
    EXPECT_EQ(procCalls.front().dialog, handle);
}

// Each kind of control reaches the procedure as WM_COMMAND: ID in the low word, notification
// code in the high word, the control's window in the LPARAM.
TEST_F(DialogWindowTest, ClicksAndEditsReachTheProcedureAsCommands) {
    struct Case {
        const char* what;
        int id;
        WORD code;
        std::function<void(QWidget*)> act;
    };
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };
    const Case cases[] = {
        {"push button", IDC_MANAGE_TEXTURES, BN_CLICKED, click},
        {"auto radio button", 1008, BN_CLICKED, click},
        {"notifying picture", 1007, STN_CLICKED, click},
        {"number field typed into", 1015, EN_CHANGE,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("5")); }},
        {"spinner clicked", 1017, EN_CHANGE,
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        procCalls.clear();
        HWND control = GetDlgItem(handle, c.id);
        ASSERT_NE(control, nullptr);
        c.act(WidgetOf(control));
        const std::vector<ProcCall> commands = Commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].dialog, handle);
        EXPECT_EQ(LOWORD(commands[0].wParam), c.id);
        EXPECT_EQ(HIWORD(commands[0].wParam), c.code);
        EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(control));
        EXPECT_EQ(GetDlgCtrlID(control), c.id);
    }
}

TEST_F(DialogWindowTest, LabelsAndGroupBoxesSendNothing) {
    procCalls.clear();
    for (int i = 0; i < dialog->ControlCount(); ++i) {
        if (dialog->ControlId(dialog->ControlAt(i)) == -1) {
            QTest::mouseClick(dialog->ControlAt(i), Qt::LeftButton);
        }
    }
    EXPECT_TRUE(Commands().empty());
}

// The rollout as a person sees it; the picture is also written to KALEIDRA_ROLLOUT_PNG when
// that is set, for looking at.
TEST_F(DialogWindowTest, GrabShowsTheLogoInsideItsEdge) {
    const QImage shot = dialog->grab().toImage();
    ASSERT_EQ(shot.size(), dialog->size());
    if (const QByteArray path = qgetenv("KALEIDRA_ROLLOUT_PNG"); !path.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
    }
    HINSTANCE module = plugin->Module();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(103), RT_BITMAP);
    const auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const QSize logo = LogoSize();
    const int stride = (logo.width() * 3 + 3) / 4 * 4;
    const QPoint corner = dialog->Control(1007)->geometry().topLeft() + QPoint(1, 1);
    int compared = 0;
    for (int y = 0; y < logo.height(); y += 7) {
        for (int x = 0; x < logo.width(); x += 13) {
            const BYTE* bgr = dib + 40 + (logo.height() - 1 - y) * stride + x * 3;
            ASSERT_EQ(shot.pixel(corner + QPoint(x, y)) & 0xFFFFFF,
                      qRgb(bgr[2], bgr[1], bgr[0]) & 0xFFFFFF)
                << "logo pixel " << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

TEST(DialogTemplateErrors, MissingOrMalformedTemplatesMakeNoWindow) {
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(114), nullptr, RecordingProc, 0),
              nullptr);
    const std::uint8_t oldStyle[] = {0x40, 0, 0, 0x50, 0, 0, 0, 0};
    const std::uint8_t truncatedHeader[] = {1, 0, 0xFF, 0xFF, 0, 0};
    struct Case {
        const char* what;
        const std::uint8_t* bytes;
        std::size_t size;
        const char* message;
    };
    const Case cases[] = {
        {"old-style template", oldStyle, sizeof oldStyle, "not an extended dialog template"},
        {"header cut short", truncatedHeader, sizeof truncatedHeader, "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseDialogTemplate(c.bytes, c.size);
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SpinnerWidget, ClicksStepByTheScaleAndDragsChangeContinuouslyWithinTheLimits) {
    SpinnerWidget spinner(nullptr);
    spinner.resize(10, 16);
    spinner.SetLimits(0.0, 1.0);
    spinner.SetScale(0.25);
    spinner.SetValue(0.5);
    std::vector<std::pair<double, bool>> changes;
    QObject::connect(&spinner, &SpinnerWidget::valueChanged,
                     [&](double v, bool dragging) { changes.emplace_back(v, dragging); });
    QTest::mouseClick(&spinner, Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_DOUBLE_EQ(spinner.Value(), 0.75);
    QTest::mouseClick(&spinner, Qt::LeftButton, {}, QPoint(5, 14));
    QTest::mouseClick(&spinner, Qt::LeftButton, {}, QPoint(5, 14));
    EXPECT_DOUBLE_EQ(spinner.Value(), 0.25);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes.back().second);

    // Dragging up three pixels: three steps, reported while the button is down; the upper limit
    // stops it.
    changes.clear();
    QTest::mousePress(&spinner, Qt::LeftButton, {}, QPoint(5, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), spinner.mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&spinner, &move);
    EXPECT_DOUBLE_EQ(spinner.Value(), 1.0);
    QTest::mouseRelease(&spinner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(spinner.Value(), 1.0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].second);
}

}  // namespace
