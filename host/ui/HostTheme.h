// The host's one theme: every window of the application (the editor, rollouts, the windows that
// scripts build, message boxes, file dialogs) draws with Qt's Fusion style and a palette made
// from the colour manager's table (standin/InterfaceColors.h), the same colours scripts get from
// `colorMan.getColor`.
#pragma once

#include <QApplication>
#include <QPalette>

// The palette of the colour manager's current colours: panels and buttons in #background under
// #text, lists and fields in #window under #windowText, selections in #itemHilight under
// #hilightText, frame edges from #hilight and #shadow; disabled text halfway to its background.
QPalette HostPalette();

// Sets the Fusion style and HostPalette() on the application, and serves the Windows sans-serif
// faces that dialogs and forms name with their stand-in: call it once Qt has started, before the
// first window is made.
void ApplyHostTheme(QApplication& application);
