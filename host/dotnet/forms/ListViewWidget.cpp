#include "host/dotnet/forms/ListViewWidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "host/dotnet/forms/ListViewObject.h"

namespace dotnet::forms {

namespace {

// The item a navigation key moves the focus to, or -1 for any other key. Page Down goes to the
// last row in view, or a page further once the focus is there; Page Up likewise upwards.
int navigation_target(const ListViewObject& list, int key) {
    const int count = static_cast<int>(list.items.size());
    const int focus = list.focused;
    const int page = list.page_rows();
    const int first = list.scroll_rows();
    const int last = std::min(count - 1, first + page - 1);
    switch (key) {
        case Qt::Key_Up:
            return std::max(0, focus - 1);
        case Qt::Key_Down:
            return focus < 0 ? 0 : std::min(count - 1, focus + 1);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return count - 1;
        case Qt::Key_PageUp:
            return focus < 0 || focus > first ? first : std::max(0, focus - (page - 1));
        case Qt::Key_PageDown:
            return focus < last ? last : std::min(count - 1, focus + (page - 1));
        default:
            return -1;
    }
}

}  // namespace

ListViewWidget::ListViewWidget() {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
}

void ListViewWidget::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    if (owner) {
        owner->changed();
    }
}

void ListViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    if (!owner) {
        return;
    }
    const std::vector<int> widths = owner->column_widths();
    const int first = owner->scroll_rows();
    const int last = std::min(
        static_cast<int>(owner->items.size()),
        first +
            (viewport()->height() - ListViewObject::kHeaderHeight) / ListViewObject::kRowHeight +
            2);
    for (int i = first; i < last; ++i) {
        const QRect row = owner->item_bounds(i);
        const bool is_selected = owner->is_selected(i);
        if (is_selected) {
            p.fillRect(owner->full_row_select ? row
                                              : owner->sub_item_bounds(i, 0).intersected(
                                                    QRect(0, row.y(), widths[0], row.height())),
                       pal.color(QPalette::Highlight));
        }
        const ItemObject& it = owner->item_object(i);
        p.setPen(pal.color(is_selected ? QPalette::HighlightedText : QPalette::Text));
        for (std::size_t c = 0; c < widths.size() && c < it.sub_items.size(); ++c) {
            QRect cell = owner->sub_item_bounds(i, c);
            if (c == 0) {
                cell.setWidth(widths[0]);
                if (owner->check_boxes) {
                    const QRect box = owner->check_box_bounds(i);
                    p.drawRect(box.adjusted(0, 0, -1, -1));
                    if (it.checked) {
                        p.drawLine(box.left() + 3, box.center().y(), box.center().x(),
                                   box.bottom() - 3);
                        p.drawLine(box.center().x(), box.bottom() - 3, box.right() - 3,
                                   box.top() + 3);
                    }
                    cell.setLeft(box.right() + 4);
                }
            }
            p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdWString(it.sub(c).text));
        }
        if (owner->grid_lines) {
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
        if (i == owner->focused && hasFocus()) {
            // The focus rectangle: Control with a navigation key moves it alone.
            QPen dots(pal.color(is_selected ? QPalette::HighlightedText : QPalette::Text));
            dots.setStyle(Qt::DotLine);
            p.setPen(dots);
            p.setBrush(Qt::NoBrush);
            const QRect marked =
                owner->full_row_select ? row : QRect(0, row.y(), widths[0], row.height());
            p.drawRect(marked.adjusted(0, 0, -1, -2));
        }
    }
    // Header and column separators.
    p.fillRect(0, 0, viewport()->width(), ListViewObject::kHeaderHeight,
               pal.color(QPalette::Button));
    int x = -horizontalScrollBar()->value();
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const auto& header = static_cast<RecordObject&>(*owner->column_headers[c]);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(QRect(x + 6, 0, widths[c] - 8, ListViewObject::kHeaderHeight),
                   Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdWString(string_of(header.fields[0])));
        x += widths[c];
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(x - 1, 0, x - 1,
                   owner->grid_lines ? viewport()->height() : ListViewObject::kHeaderHeight);
    }
}

void ListViewWidget::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (!owner) {
        return;
    }
    const QPoint at = e->position().toPoint();
    const int index = owner->item_at(at);
    if (index < 0) {
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            owner->clear_selection();
        }
        viewport()->update();
        return;
    }
    if (owner->check_boxes && e->button() == Qt::LeftButton &&
        owner->check_box_bounds(index).contains(at)) {
        // The check box toggles while the button is down; the selection stays.
        ItemObject& it = owner->item_object(index);
        owner->set_checked(it, !it.checked);
        return;
    }
    const bool on_text = owner->full_row_select || at.x() < owner->column_widths()[0];
    if (!on_text) {
        return;
    }
    const bool control = owner->multi_select && (e->modifiers() & Qt::ControlModifier);
    const bool shift = owner->multi_select && (e->modifiers() & Qt::ShiftModifier);
    if (shift) {
        owner->select_range_to(index, control);
    } else if (control) {
        owner->toggle_selected(index);
    } else {
        owner->select_only(index);
    }
    viewport()->update();
}

void ListViewWidget::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void ListViewWidget::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

bool ListViewWidget::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip && owner && owner->check_boxes) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(),
                           QStringLiteral("Space toggles the check boxes of the selected rows"),
                           viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void ListViewWidget::keyPressEvent(QKeyEvent* e) {
    if (!owner || owner->items.empty()) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Keyboard selection as the Windows interface guidelines describe it ("Keyboard
    // Selection"): a navigation key selects the item it reaches alone and moves the anchor
    // there; with Shift the items from the anchor to there, the anchor staying; Ctrl+Space
    // toggles the focused item. With Control alone the focus moves and the selection stays.
    const bool control = e->modifiers() & Qt::ControlModifier;
    const bool shift = owner->multi_select && (e->modifiers() & Qt::ShiftModifier);
    const int target = navigation_target(*owner, e->key());
    if (e->key() == Qt::Key_Space) {
        if (owner->focused >= 0 && control) {
            owner->toggle_selected(owner->focused);
        } else if (owner->focused >= 0 && owner->check_boxes) {
            owner->toggle_checks();
        }
    } else if (target >= 0) {
        if (shift) {
            owner->select_range_to(target, control);
        } else if (control) {
            owner->move_focus(target);
        } else {
            owner->select_only(target);
        }
        owner->ensure_visible(target);
    } else {
        QAbstractScrollArea::keyPressEvent(e);
    }
    viewport()->update();
}

}  // namespace dotnet::forms
