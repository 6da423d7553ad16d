// System.Drawing.Color and Qt's colour, each way, for the painting types.
#pragma once

#include <QColor>

#include "host/dotnet/SystemTypes.h"

namespace dotnet::forms {

inline QColor qt_color(const NetValue& color) {
    const Argb c = color_channels(object_of(color).get());
    return QColor(c.r, c.g, c.b, c.a);
}

inline NetValue net_color(const QColor& c) {
    return make_color(c.alpha(), c.red(), c.green(), c.blue());
}

}  // namespace dotnet::forms
