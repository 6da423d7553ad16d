#include "host/ui/HostTheme.h"

#include <QStyleFactory>

#include "host/ui/DialogUnits.h"
#include "standin/InterfaceColors.h"

namespace {

QColor Colour(const wchar_t* name) {
    const InterfaceColor c = GetInterfaceColor(name);
    return QColor(c.r, c.g, c.b);
}

// The colour `share` (0..1) of the way from `from` to `to`.
QColor Between(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<int>(a + (b - a) * share + 0.5);
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

QPalette HostPalette() {
    const QColor background = Colour(L"background");
    const QColor text = Colour(L"text");
    const QColor window = Colour(L"window");
    const QColor windowText = Colour(L"windowText");
    const QColor selection = Colour(L"itemHilight");
    const QColor selectionText = Colour(L"hilightText");
    const QColor lit = Colour(L"hilight");
    const QColor shade = Colour(L"shadow");

    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::AlternateBase, Between(window, background, 0.5));
    palette.setColor(QPalette::Text, windowText);
    palette.setColor(QPalette::PlaceholderText, Between(windowText, window, 0.5));
    palette.setColor(QPalette::BrightText, selectionText);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, selectionText);
    palette.setColor(QPalette::Light, lit);
    palette.setColor(QPalette::Midlight, Between(background, lit, 0.5));
    palette.setColor(QPalette::Mid, Between(background, shade, 0.5));
    palette.setColor(QPalette::Dark, shade);
    palette.setColor(QPalette::Shadow, Between(shade, Qt::black, 0.5));
    palette.setColor(QPalette::ToolTipBase, Colour(L"toolTipBackground"));
    palette.setColor(QPalette::ToolTipText, Colour(L"toolTipText"));
    // Links on a dark panel: the selection's blue, lightened to read on #background.
    palette.setColor(QPalette::Link, Between(selection, selectionText, 0.35));
    palette.setColor(QPalette::LinkVisited, Between(selection, text, 0.2));

    // Disabled controls keep their panels and lose half their contrast.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Between(text, background, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Between(text, background, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::Text, Between(windowText, window, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Between(selection, background, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     Between(selectionText, background, 0.5));
    return palette;
}

void ApplyHostTheme(QApplication& application) {
    // Fusion draws every control from the palette; the platform's own style may ignore it.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(HostPalette());
    // Forms that scripts build write in the Windows Forms face, as dialogs write in theirs.
    SubstituteWindowsSansSerif();
}
