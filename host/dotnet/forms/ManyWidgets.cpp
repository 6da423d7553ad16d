#include "host/dotnet/forms/ManyWidgets.h"

#include <cmath>
#include <unordered_set>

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

}  // namespace

void restack_widgets(QWidget& parent, const std::vector<QWidget*>& order,
                     const std::vector<bool>& visible) {
    // The holders go after the widgets come back: each is then at the front of the list.
    const Holders holders = into_holders(parent, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->setParent(&parent);
        order[i]->setVisible(visible[i]);
    }
}

void detach_widgets(QWidget& parent, const std::vector<QWidget*>& leaving) {
    Holders holders = into_holders(parent, leaving);
    for (std::unique_ptr<QWidget>& holder : holders) {
        // One walk of the window's focus chain per holder; then each widget leaves a window of
        // about sqrt(n) widgets, from the front of its holder's list.
        holder->setParent(nullptr);
        const QObjectList held = holder->children();
        for (QObject* o : held) {
            auto* w = static_cast<QWidget*>(o);
            w->hide();
            w->setParent(nullptr);
        }
        holder.reset();
    }
}

}  // namespace dotnet::forms
