// The windows the plug-in's scripts open in the editor (the texture manager that "Manage
// Textures" shows): Windows Forms controls as Qt widgets beside the editor's window, real Qt
// dialogs for their file dialogs (images only where images are asked for) and message boxes,
// and each user action on them one step of the undo stack.
#pragma once

class QWidget;

// Needs the QApplication; mainWindow becomes the window the scripts' modeless forms belong
// to. Call again with another window to move them there.
void InstallScriptWindows(QWidget* mainWindow);
