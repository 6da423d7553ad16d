#include "host/app/qt/editor/RolloutDialogWindow.h"

#include <QCloseEvent>

#include "host/app/qt/editor/RolloutPanel.h"

RolloutDialogWindow::RolloutDialogWindow(Value* rollout, QWidget* owner)
    : QDialog(owner, Qt::Tool), rollout_(rollout), panel_(new RolloutPanel(rollout, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("scriptDialog"));
    Refresh(nullptr);
}

void RolloutDialogWindow::Refresh(Value* control) {
    if (control != nullptr) {
        panel_->Refresh(control);
        return;
    }
    fromScript_ = true;
    setWindowTitle(QString::fromStdWString(rollout_title(rollout_)));
    const RolloutDialogRect rect = rollout_dialog_rect(rollout_);
    panel_->Refresh(nullptr);
    setGeometry(rect.x, rect.y, rect.width, rect.height);  // the client area, as the host's
    fromScript_ = false;
}

void RolloutDialogWindow::CloseFromScript() {
    closed_ = true;
    close();
}

void RolloutDialogWindow::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        // The person closed the window: the rollout hears `close` as after destroyDialog,
        // which closes the window through the display.
        closed_ = true;
        RunRolloutHandler([&] { close_rollout_dialog(rollout_); });
    }
    QDialog::closeEvent(event);
}

// The window system also moves and sizes a window as it shows it: only a place or size other
// than the one the rollout has is a change the rollout hears.
void RolloutDialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    const RolloutDialogRect rect = rollout_dialog_rect(rollout_);
    const QRect now = geometry();
    if (!fromScript_ && !closed_ && (now.x() != rect.x || now.y() != rect.y)) {
        RunRolloutHandler([&] { rollout_dialog_moved(rollout_, now.x(), now.y()); });
    }
}

void RolloutDialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const RolloutDialogRect rect = rollout_dialog_rect(rollout_);
    if (!fromScript_ && !closed_ && (width() != rect.width || height() != rect.height)) {
        RunRolloutHandler([&] { rollout_dialog_resized(rollout_, width(), height()); });
    }
}
