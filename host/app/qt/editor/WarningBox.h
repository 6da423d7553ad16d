// The editor's warnings to the person: message boxes over a window that do not wait for their
// answer, so that nothing (a script, a test driving the window) blocks while one is open.
#pragma once

class QMessageBox;
class QString;
class QWidget;

// A warning box with an OK button over parent (a dialog the window system keeps above it), not
// shown yet, deleted once closed. objectName lets tests find it among the top-level widgets.
QMessageBox* NewWarningBox(QWidget* parent, const QString& title, const QString& text,
                           const QString& objectName);

// Opens a NewWarningBox modal to parent's window (application modal without a parent): the
// window takes no input until it is answered.
QMessageBox* OpenWarningBox(QWidget* parent, const QString& title, const QString& text,
                            const QString& objectName);
