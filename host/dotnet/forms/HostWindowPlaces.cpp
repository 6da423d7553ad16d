#include "host/dotnet/forms/HostWindowPlaces.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace dotnet::forms {

namespace {

QHash<QString, QPoint>& places() {
    static QHash<QString, QPoint> kept;
    return kept;
}

// A window not shown yet has no frame: it will get one like the main window's.
QSize frame_size(const QWidget& form, const QWidget& main) {
    const QSize decoration = main.frameGeometry().size() - main.geometry().size();
    return form.size() + decoration.expandedTo(QSize(0, 0));
}

}  // namespace

QPoint kept_within(const QRect& area, const QPoint& wanted, const QSize& frame) {
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void place_host_form(QWidget& form, const QWidget& main) {
    const auto kept = places().constFind(form.windowTitle());
    const QPoint wanted =
        kept != places().constEnd() ? *kept : main.frameGeometry().topRight() + QPoint(8, 0);
    const QSize frame = frame_size(form, main);
    // The screen under the middle of where it would be; off every screen, the main window's.
    QScreen* screen = QGuiApplication::screenAt(QRect(wanted, frame).center());
    if (screen == nullptr) {
        screen = main.screen();
    }
    form.move(screen ? kept_within(screen->availableGeometry(), wanted, frame) : wanted);
}

void remember_host_form_place(const QWidget& form) {
    places().insert(form.windowTitle(), form.pos());
}

void forget_host_form_places() {
    places().clear();
}

}  // namespace dotnet::forms
