#include "host/app/qt/editor/UndoKeys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

UndoKeys::UndoKeys(QWidget* mainWindow, QAction* undo, QAction* redo)
    : QObject(mainWindow), main_(mainWindow), undo_(undo), redo_(redo) {
    qApp->installEventFilter(this);
}

bool UndoKeys::InMapWindows(const QWidget& w) const {
    const QWidget* window = w.window();
    return window == main_ || window->parentWidget() == main_;
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    // A spin box hands the event to its text field directly, past any filter: it counts as
    // the field.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) {
        if (auto* box = qobject_cast<QAbstractSpinBox*>(watched)) {
            field = box->findChild<QLineEdit*>();
        }
    }
    if (field == nullptr || !InMapWindows(*field)) {
        return false;
    }
    // A field would take these keys for its text's own undo; here they undo the edits of the
    // map, wherever the focus is: the override is refused, so the shortcut runs.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : {undo_, redo_}) {
        if (action->shortcuts().contains(pressed)) {
            event->ignore();
            return true;
        }
    }
    return false;
}
