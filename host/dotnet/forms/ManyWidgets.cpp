#include "host/dotnet/forms/ManyWidgets.h"

#include <QApplication>
#include <QPointer>
#include <cmath>
#include <unordered_set>

#include "host/dotnet/forms/WidgetDisposal.h"

namespace dotnet::forms {

namespace {

using Holders = std::vector<std::unique_ptr<QWidget>>;

// Moves `widgets` out of parent's list into holders that are children of parent.
Holders into_holders(QWidget& parent, const std::vector<QWidget*>& widgets) {
    const std::unordered_set<const QObject*> moving(widgets.begin(), widgets.end());
    const auto per_holder =
        static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(moving.size()))));
    Holders holders;
    std::size_t moved = 0;
    const QObjectList held = parent.children();  // a copy: the loop changes the list
    for (QObject* o : held) {
        if (moving.count(o) != 0) {
            if (moved++ % per_holder == 0) {
                holders.push_back(std::make_unique<QWidget>(&parent));
            }
            static_cast<QWidget*>(o)->setParent(holders.back().get());
        }
    }
    return holders;
}

// Widgets moved in and out of holders lose the keyboard focus: the one inside `parent` that
// has it gets it back afterwards, without its control seeing it go and come (no LostFocus or
// GotFocus handler runs in the middle of the move).
class KeepFocus : public QObject {
public:
    explicit KeepFocus(const QWidget& parent) {
        QWidget* f = QApplication::focusWidget();
        if (f && parent.isAncestorOf(f)) {
            focused = f;
            f->installEventFilter(this);
        }
    }
    ~KeepFocus() override {
        if (QWidget* f = focused.data()) {
            if (f->isVisible() && !f->hasFocus()) {
                f->setFocus(Qt::OtherFocusReason);
            }
            f->removeEventFilter(this);
        }
    }
    KeepFocus(const KeepFocus&) = delete;
    KeepFocus& operator=(const KeepFocus&) = delete;
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut;
    }

private:
    QPointer<QWidget> focused;
};

}  // namespace

void restack_widgets(QWidget& parent, const std::vector<QWidget*>& order,
                     const std::vector<bool>& visible) {
    const KeepFocus keep(parent);
    // The holders go after the widgets come back: each is then at the front of the list.
    const Holders holders = into_holders(parent, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->setParent(&parent);
        order[i]->setVisible(visible[i]);
    }
    deliver_polish_requests();  // before the holders go (see detach_widgets)
}

namespace {

// Leaves of the tree of holders hold up to this many widgets; each widget leaving a leaf walks
// at most this many.
constexpr std::size_t kPerLeaf = 32;

// A tree of holders inside `node`, with `leaves` leaves (added to `out` from the first).
void grow_holders(QWidget* node, std::size_t leaves, std::vector<QWidget*>& out,
                  std::vector<std::unique_ptr<QWidget>>& all) {
    if (leaves == 1) {
        out.push_back(node);
        return;
    }
    for (const std::size_t half : {leaves / 2, leaves - leaves / 2}) {
        all.push_back(std::make_unique<QWidget>(node));
        grow_holders(all.back().get(), half, out, all);
    }
}

// Takes the holders and widgets inside `node` (a window of its own now) out of it: each holder
// walks the window's focus chain once, then its own, half as long, and so on down.
void scatter(QWidget* node) {
    const QObjectList inside = node->children();  // a copy: the loop changes the list
    for (QObject* o : inside) {
        if (!o->isWidgetType()) {
            continue;
        }
        auto* w = static_cast<QWidget*>(o);
        w->setParent(nullptr);
        scatter(w);
    }
}

}  // namespace

void detach_widgets(QWidget& parent, const std::vector<QWidget*>& leaving) {
    // A widget leaving a window walks all of the window's widgets. Here the leaving ones go
    // into a binary tree of holders, which leaves the window as one; each level of the tree
    // then walks the leaving widgets once: O(n log n) for n widgets. The others are taken out
    // of the parent's list too, in order, and put back: a widget is found in that list by a
    // walk from the front, and each is then at the front.
    const std::unordered_set<const QObject*> out(leaving.begin(), leaving.end());
    const KeepFocus keep(parent);
    std::vector<std::unique_ptr<QWidget>> holders;
    holders.push_back(std::make_unique<QWidget>(&parent));
    QWidget* root = holders.back().get();
    std::vector<QWidget*> leaves;
    grow_holders(root, std::max<std::size_t>(1, (leaving.size() + kPerLeaf - 1) / kPerLeaf), leaves,
                 holders);
    holders.push_back(std::make_unique<QWidget>(&parent));
    QWidget* stayers = holders.back().get();  // the others, while the leaving ones go
    std::vector<std::pair<QWidget*, bool>> staying;
    std::size_t taken = 0;
    const QObjectList held = parent.children();  // a copy: the loop changes the list
    for (QObject* o : held) {
        if (!o->isWidgetType() || o == root || o == stayers) {
            continue;
        }
        auto* w = static_cast<QWidget*>(o);
        if (out.count(w) != 0) {
            w->hide();
            w->setParent(leaves[taken++ / kPerLeaf]);
        } else if (!w->isWindow()) {
            staying.emplace_back(w, !w->isHidden());
            w->setParent(stayers);
        }
    }
    for (const auto& [w, shown] : staying) {
        w->setParent(&parent);
        w->setVisible(shown);
    }
    root->setParent(nullptr);
    scatter(root);
    // The holders are empty now. Each made a request to be polished, which a destroyed widget
    // looks for among all the events waiting: deliver them first.
    deliver_polish_requests();
    while (!holders.empty()) {
        holders.pop_back();  // the tree goes from its leaves up
    }
}

}  // namespace dotnet::forms
