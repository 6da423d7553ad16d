// The host's theme: the application's palette is made from the colour manager's table (the
// colours scripts read with colorMan.getColor), and its text reads on the panels it is drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <cmath>
#include <string>

#include "host/ui/HostTheme.h"
#include "standin/InterfaceColors.h"

namespace {

QColor Held(const wchar_t* name) {
    const InterfaceColor c = GetInterfaceColor(name);
    return QColor(c.r, c.g, c.b);
}

std::string Name(const QColor& c) {
    return c.name().toStdString();
}

// Contrast of two colours as the web's accessibility guidelines measure it: 1 (none) to 21.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(HostTheme, TheApplicationDrawsWithFusionAndThePaletteOfTheColourManager) {
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette(), HostPalette());
    const struct {
        QPalette::ColorRole role;
        const wchar_t* colour;
    } roles[] = {
        {QPalette::Window, L"background"},
        {QPalette::WindowText, L"text"},
        {QPalette::Button, L"background"},
        {QPalette::ButtonText, L"text"},
        {QPalette::Base, L"window"},
        {QPalette::Text, L"windowText"},
        {QPalette::Highlight, L"itemHilight"},
        {QPalette::HighlightedText, L"hilightText"},
        {QPalette::Light, L"hilight"},
        {QPalette::Dark, L"shadow"},
        {QPalette::ToolTipBase, L"toolTipBackground"},
        {QPalette::ToolTipText, L"toolTipText"},
    };
    const QPalette palette = QApplication::palette();
    for (const auto& [role, colour] : roles) {
        EXPECT_EQ(Name(palette.color(QPalette::Active, role)), Name(Held(colour)))
            << "role " << role << " against #" << QString::fromWCharArray(colour).toStdString();
    }
}

TEST(HostTheme, ThePaletteFollowsTheColourManagersTable) {
    const InterfaceColor saved = GetInterfaceColor(L"window");
    SetInterfaceColor(L"Window", InterfaceColor{10, 20, 30});
    const QPalette palette = HostPalette();
    SetInterfaceColor(L"window", saved);
    EXPECT_EQ(Name(palette.color(QPalette::Base)), "#0a141e");
}

// Every text the host's widgets draw, on what it is drawn on: captions on panels and buttons,
// list and field text, selected rows, tool tips, the rollout's title bar (bright text on Mid),
// and the muted notes (disabled text and place holders), which may be quieter but not lost.
TEST(HostTheme, TextReadsOnItsBackground) {
    const QPalette p = QApplication::palette();
    const struct {
        const char* what;
        QColor text;
        QColor ground;
        double least;
    } pairs[] = {
        {"captions", p.color(QPalette::WindowText), p.color(QPalette::Window), 4.5},
        {"buttons", p.color(QPalette::ButtonText), p.color(QPalette::Button), 4.5},
        {"lists and fields", p.color(QPalette::Text), p.color(QPalette::Base), 4.5},
        {"selected rows", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight), 3.0},
        {"tool tips", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase), 4.5},
        {"title bars", p.color(QPalette::BrightText), p.color(QPalette::Mid), 4.5},
        {"place holders", p.color(QPalette::PlaceholderText), p.color(QPalette::Base), 2.5},
        {"disabled captions", p.color(QPalette::Disabled, QPalette::WindowText),
         p.color(QPalette::Disabled, QPalette::Window), 2.0},
        {"disabled buttons", p.color(QPalette::Disabled, QPalette::ButtonText),
         p.color(QPalette::Disabled, QPalette::Button), 2.0},
        {"disabled fields", p.color(QPalette::Disabled, QPalette::Text),
         p.color(QPalette::Disabled, QPalette::Base), 2.0},
    };
    for (const auto& pair : pairs) {
        EXPECT_GE(Contrast(pair.text, pair.ground), pair.least)
            << pair.what << ": " << Name(pair.text) << " on " << Name(pair.ground);
    }
    // Disabled text is quieter than enabled text, or a disabled control looks enabled.
    EXPECT_LT(
        Contrast(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Window)),
        Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)));
}

}  // namespace
