// System.Drawing.SystemColors: the colours of the user's theme, which here are the host's (the
// application palette its theme sets), so that what a script paints matches its controls.
#include <QApplication>
#include <QPalette>

#include "host/dotnet/forms/DrawingColors.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

struct SystemColor {
    const wchar_t* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr SystemColor kSystemColors[] = {
    {L"Control", kActive, QPalette::Button},
    {L"ControlText", kActive, QPalette::ButtonText},
    {L"ControlDark", kActive, QPalette::Dark},
    {L"ControlDarkDark", kActive, QPalette::Shadow},
    {L"ControlLight", kActive, QPalette::Midlight},
    {L"ControlLightLight", kActive, QPalette::Light},
    {L"ButtonFace", kActive, QPalette::Button},
    {L"ButtonShadow", kActive, QPalette::Dark},
    {L"ButtonHighlight", kActive, QPalette::Light},
    {L"Window", kActive, QPalette::Base},
    {L"WindowText", kActive, QPalette::Text},
    {L"AppWorkspace", kActive, QPalette::Window},
    {L"Menu", kActive, QPalette::Window},
    {L"MenuText", kActive, QPalette::WindowText},
    {L"Highlight", kActive, QPalette::Highlight},
    {L"HighlightText", kActive, QPalette::HighlightedText},
    {L"GrayText", QPalette::Disabled, QPalette::Text},
    {L"Info", kActive, QPalette::ToolTipBase},
    {L"InfoText", kActive, QPalette::ToolTipText},
    {L"HotTrack", kActive, QPalette::Link},
};

}  // namespace

void define_system_colors_type() {
    TypeBuilder b = define_type(L"System.Drawing.SystemColors", TypeKind::Class);
    for (const SystemColor& c : kSystemColors) {
        b.static_property(c.name, L"System.Drawing.Color", [c](Object*) {
            return net_color(QApplication::palette().color(c.group, c.role));
        });
    }
}

}  // namespace dotnet::forms
