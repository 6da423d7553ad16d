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

namespace {

// The text field behind a widget that has the focus: the field itself, or a spin box's, which
// the spin box hands key events to directly, past any filter.
QLineEdit* FieldOf(QObject* watched) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        return field;
    }
    if (auto* box = qobject_cast<QAbstractSpinBox*>(watched)) {
        return box->findChild<QLineEdit*>();
    }
    return nullptr;
}

// Text typed since the field was last written or committed: the fields mark the text they
// show as unmodified and their setText clears the field's own undo history.
bool HasTyping(const QLineEdit& field) {
    return field.isModified() && field.isUndoAvailable();
}

void DropTyping(QLineEdit& field) {
    while (field.isUndoAvailable()) {
        field.undo();
    }
    field.setModified(false);
}

}  // namespace

bool UndoKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress) {
        return false;
    }
    QLineEdit* field = FieldOf(watched);
    if (field == nullptr || !InMapWindows(*field)) {
        return false;
    }
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = undo_->shortcuts().contains(pressed);
    if (!undo && !redo_->shortcuts().contains(pressed)) {
        return false;
    }
    // Undo in a field with typing that is not entered yet takes back just that typing: the
    // override is taken, so the key comes to the field, and here it drops the typing whole.
    if (undo && HasTyping(*field)) {
        if (override) {
            event->accept();
        } else {
            DropTyping(*field);
        }
        return true;
    }
    // Otherwise a field would take these keys for its text's own undo; here they undo the
    // edits of the map, wherever the focus is: the override is refused, so the shortcut runs.
    if (override) {
        event->ignore();
        return true;
    }
    return false;
}
