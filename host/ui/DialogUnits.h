// Dialog units: a template's positions and sizes are in quarters of the dialog font's average
// character width and eighths of its height, converted to pixels as Windows does.
#pragma once

#include <QFont>
#include <QRect>
#include <string>

struct DialogBaseUnits {
    int x = 0;  // average width of the 52 Latin letters, rounded as Windows rounds it
    int y = 0;  // the font's height (ascent + descent)
};

// The dialog font of a template: `typeface` at `pointSize` on the 96-dpi screen Windows
// assumes, with "MS Sans Serif" served by a metric-compatible font installed with the host.
QFont DialogFont(const std::u16string& typeface, int pointSize, int weight, bool italic);

DialogBaseUnits BaseUnitsOf(const QFont& font);

// MulDiv(value, numerator, denominator): rounded to nearest, halves away from zero.
int MulDivRounded(int value, int numerator, int denominator);

// A rectangle in dialog units to pixels.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);
