// Window handles of the stand-in window system: an HWND names a live Qt widget.
#pragma once

#include <QWidget>

#include "windows.h"

// The handle of `widget`, registering it until it is destroyed.
HWND HandleOf(QWidget* widget);
// The live widget behind `handle`; null for null, unknown or destroyed handles.
QWidget* WidgetOf(HWND handle);
