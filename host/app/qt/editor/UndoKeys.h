// The editor's undo and redo keys wherever a person works on the map: in the editor window and
// in its tool windows (the texture manager), also while a text field there has the focus, which
// would otherwise take the keys for its own text. The one exception: undo in a field with typing
// not yet entered drops that typing, and nothing else.
#pragma once

#include <QObject>

class QAction;
class QWidget;

class UndoKeys : public QObject {
public:
    // Watches the application's key events for mainWindow and the windows it owns; the actions'
    // shortcuts are the keys. Ends with mainWindow (its parent).
    UndoKeys(QWidget* mainWindow, QAction* undo, QAction* redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True for a widget in the main window or in a window the main window owns.
    bool InMapWindows(const QWidget& w) const;

    QWidget* main_;
    QAction* undo_;
    QAction* redo_;
};
