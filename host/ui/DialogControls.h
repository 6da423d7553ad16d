// One Qt widget for one control of a dialog template, by its window class and style.
#pragma once

#include <QRect>
#include <QWidget>

#include "host/ui/DialogTemplate.h"
#include "windows.h"

class DialogWindow;

struct CreatedControl {
    QWidget* widget = nullptr;
    bool autoRadio = false;  // an auto radio button, checked and unchecked with its group
};

// Makes the control as a child of `dialog` at `pixels`, wired to send its notifications to the
// dialog. Throws std::runtime_error for a window class the window system does not know, or a
// picture whose image `module` lacks.
CreatedControl CreateDialogControl(const DialogItemTemplate& item, const QRect& pixels,
                                   HINSTANCE module, DialogWindow& dialog);
