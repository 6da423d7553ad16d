#include "host/dotnet/forms/HostWindowPlaces.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace dotnet::forms {

namespace {

// Where a form was left: the top-left corner of its frame, and its size without the frame (as
// QWidget::pos and QWidget::size give them).
struct KeptPlace {
    QPoint pos;
    QSize size;
};

QHash<QString, KeptPlace>& places() {
    static QHash<QString, KeptPlace> kept;
    return kept;
}

// The pixels [a0, a1) and [b0, b1) have in common.
int shared_length(int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

// A window not shown yet has no frame: it will get one like its owner's.
QSize decoration_of(const QWidget& main) {
    return (main.frameGeometry().size() - main.geometry().size()).expandedTo(QSize(0, 0));
}

// Makes `form` no larger than `area` once `decoration` is added, nor smaller than its minimum.
void fit_size(QWidget& form, const QRect& area, const QSize& decoration) {
    const QSize most = (area.size() - decoration).expandedTo(form.minimumSize());
    form.resize(form.size().boundedTo(most));
}

QRect available_area(const QScreen* screen, const QRect& fallback) {
    return screen ? screen->availableGeometry() : fallback;
}

}  // namespace

QPoint kept_within(const QRect& area, const QPoint& wanted, const QSize& frame) {
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

QPoint place_beside(const QRect& area, const QRect& owner, const QSize& frame, int gap) {
    // Edges as half-open ranges: a window at x covers the columns [x, x + width).
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    const int ownerRight = owner.left() + owner.width();
    const int ownerBottom = owner.top() + owner.height();
    const QPoint level = kept_within(area, owner.topLeft(), frame);

    const int right = std::max(area.left(), ownerRight + gap);
    if (right + frame.width() <= areaRight) {
        return {right, level.y()};
    }
    const int left = std::min(areaRight, owner.left() - gap) - frame.width();
    if (left >= area.left()) {
        return {left, level.y()};
    }
    const int below = std::max(area.top(), ownerBottom + gap);
    if (below + frame.height() <= areaBottom) {
        return {level.x(), below};
    }
    // The columns and the rows the window shares with the owner are each fewest at one end of
    // the range the area leaves the window, so the least covered area is at one of its corners
    // or, on a tie, level with the owner.
    const QPoint first = kept_within(area, area.topLeft(), frame);
    const QPoint last = kept_within(area, QPoint(areaRight, areaBottom), frame);
    QPoint best = first;
    long long fewest = -1;
    for (const int x : {last.x(), first.x()}) {
        for (const int y : {level.y(), first.y(), last.y()}) {
            const long long covered =
                static_cast<long long>(
                    shared_length(x, x + frame.width(), owner.left(), ownerRight)) *
                shared_length(y, y + frame.height(), owner.top(), ownerBottom);
            if (fewest < 0 || covered < fewest) {
                fewest = covered;
                best = {x, y};
            }
        }
    }
    return best;
}

void place_beside_owner(QWidget& tool, const QWidget& owner) {
    constexpr int kGap = 8;
    const QSize decoration = decoration_of(owner);
    const QRect area = available_area(owner.screen(), owner.frameGeometry());
    fit_size(tool, area, decoration);
    tool.move(place_beside(area, owner.frameGeometry(), tool.size() + decoration, kGap));
}

void place_host_form(QWidget& form, const QWidget& main) {
    const auto kept = places().constFind(form.windowTitle());
    if (kept == places().constEnd()) {
        place_beside_owner(form, main);
        return;
    }
    const QSize decoration = decoration_of(main);
    form.resize(kept->size);
    // The screen under the middle of where it was; off every screen, the main window's.
    const QScreen* screen =
        QGuiApplication::screenAt(QRect(kept->pos, kept->size + decoration).center());
    const QRect area = available_area(screen ? screen : main.screen(), main.frameGeometry());
    fit_size(form, area, decoration);
    form.move(kept_within(area, kept->pos, form.size() + decoration));
}

void remember_host_form_place(const QWidget& form) {
    places().insert(form.windowTitle(), {form.pos(), form.size()});
}

void forget_host_form_places() {
    places().clear();
}

}  // namespace dotnet::forms
