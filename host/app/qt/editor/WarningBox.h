// The editor's warnings to the person: a message box over a window that does not wait for its
// answer, so that nothing (a script, a test driving the window) blocks while it is open.
#pragma once

class QMessageBox;
class QString;
class QWidget;

// Opens a warning box with an OK button, modal to parent's window (application modal without
// a parent), deleted once closed. objectName lets tests find it among the top-level widgets.
QMessageBox* OpenWarningBox(QWidget* parent, const QString& title, const QString& text,
                            const QString& objectName);
