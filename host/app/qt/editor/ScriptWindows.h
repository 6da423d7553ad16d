// The windows the plug-in's scripts open in the editor (the texture manager that "Manage
// Textures" shows): Windows Forms controls as Qt widgets beside the editor's window, real Qt
// dialogs for their file dialogs (images only where images are asked for) and message boxes,
// and each user action on them one step of the undo stack.
#pragma once

#include <functional>
#include <string>

class QWidget;

// Needs the QApplication; mainWindow becomes the window the scripts' modeless forms belong
// to. Call again with another window to move them there. The first file dialog a script opens
// without a folder of its own starts in sceneFolder() (empty: the current folder).
void InstallScriptWindows(QWidget* mainWindow, std::function<std::wstring()> sceneFolder = {});
