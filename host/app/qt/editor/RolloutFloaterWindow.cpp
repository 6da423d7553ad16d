#include "host/app/qt/editor/RolloutFloaterWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "host/app/qt/editor/RolloutPanel.h"

RolloutFloaterWindow::RolloutFloaterWindow(Value* floater, QWidget* owner)
    : QDialog(owner, Qt::Tool), floater_(floater) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("scriptFloater"));
    setWindowTitle(QString::fromStdWString(floater_title(floater)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(scroll);
    rollouts_ = new QVBoxLayout(inside);
    rollouts_->setContentsMargins(4, 4, 4, 4);
    rollouts_->addStretch(1);
    scroll->setWidget(inside);
    outer->addWidget(scroll);
    const RolloutDialogRect rect = floater_rect(floater);
    resize(rect.width, rect.height);
    move(rect.x, rect.y);
}

void RolloutFloaterWindow::AddRollout(Value* rollout) {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(0);
    // The rollout's title bar, drawn as the editor draws the map's rollout title.
    auto* title = new QLabel(QString::fromStdWString(rollout_title(rollout)), section);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral(
        "QLabel { background: palette(mid); color: palette(bright-text); font-weight: bold;"
        " padding: 3px; border: 1px solid palette(dark); border-radius: 2px; }"));
    column->addWidget(title);
    column->addWidget(new RolloutPanel(rollout, section), 0, Qt::AlignHCenter);
    rollouts_->insertWidget(rollouts_->count() - 1, section);  // above the stretch
    sections_[rollout] = section;
}

void RolloutFloaterWindow::RemoveRollout(Value* rollout) {
    auto it = sections_.find(rollout);
    if (it != sections_.end()) {
        delete it->second;
        sections_.erase(it);
    }
}

RolloutPanel* RolloutFloaterWindow::Panel(Value* rollout) const {
    auto it = sections_.find(rollout);
    return it == sections_.end() ? nullptr : it->second->findChild<RolloutPanel*>();
}

void RolloutFloaterWindow::CloseFromScript() {
    closed_ = true;
    close();
}

void RolloutFloaterWindow::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        RunRolloutHandler([&] { close_floater(floater_); });
    }
    QDialog::closeEvent(event);
}
