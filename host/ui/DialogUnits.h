// Dialog units: a template's positions and sizes are in quarters of the dialog font's average
// character width and eighths of its height.
#pragma once

#include <QFont>
#include <QRect>
#include <string>

struct DialogBaseUnits {
    // The average width of the 52 Latin letters in pixels, as the font draws them. Windows rounds
    // it to whole pixels, which suits the bitmap font templates were laid out with; the scalable
    // font standing in for it is wider on average (6.4 pixels at 8 points against the 6 that
    // rounding leaves), and a dialog sized by the rounded width clips captions that fit in the
    // host. Kept exact, the dialog grows with the font and every caption gets the room the
    // template gave it.
    double x = 0;
    int y = 0;  // the font's height (ascent + descent, each rounded up to a pixel)
};

// Serves the sans-serif faces that Windows dialogs and forms name ("MS Sans Serif",
// "MS Shell Dlg", "Microsoft Sans Serif") with a metric-compatible font installed with the host.
void SubstituteWindowsSansSerif();

// The dialog font of a template: `typeface` at `pointSize` on the 96-dpi screen Windows
// assumes, the Windows faces served as SubstituteWindowsSansSerif() serves them.
QFont DialogFont(const std::u16string& typeface, int pointSize, int weight, bool italic);

DialogBaseUnits BaseUnitsOf(const QFont& font);

// MulDiv(value, numerator, denominator): rounded to nearest, halves away from zero.
int MulDivRounded(int value, int numerator, int denominator);

// Horizontal and vertical dialog units to pixels, rounded to nearest (halves away from zero).
int HorizontalUnitsToPixels(const DialogBaseUnits& units, int value);
int VerticalUnitsToPixels(const DialogBaseUnits& units, int value);

// A rectangle in dialog units to pixels.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);
