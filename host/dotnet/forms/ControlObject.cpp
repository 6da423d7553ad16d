#include "host/dotnet/forms/ControlObject.h"

#include <algorithm>
#include <cmath>

#include "host/dotnet/forms/ManyWidgets.h"
#include "host/dotnet/forms/WidgetDisposal.h"

namespace dotnet::forms {

namespace {

// Up to this many children, a child added to a shown control is lowered below its siblings at
// once: a walk of that many is cheap, and the window is right without an event loop.
constexpr std::size_t kLowerAtOnceUpTo = 256;
// Removed children's widgets leave together once this many wait and they are as many as the
// children left: each departing then costs O(log n).
constexpr std::size_t kLeaveTogetherFrom = 64;

}  // namespace

ControlObject::ControlObject(const Type& t, QWidget* w) : Object(t), view(w) {
    note_control_widget_made();
}

ControlObject::~ControlObject() {
    guard.reset();
    // A widget is found in its parent's list by a walk from the front: when many removed
    // children's widgets still lie in the old parent, they leave it together first.
    if (widget_leaving) {
        if (const auto old = std::static_pointer_cast<ControlObject>(left_parent.lock());
            old && old->departing.size() >= kLeaveTogetherFrom) {
            old->let_leaving_widgets_go();
        }
    }
    // Child controls that something else still holds, and that were not disposed with this one,
    // keep their widgets: only the widgets of those going with it go with its widget. So do
    // the widgets of removed children still lying here.
    std::vector<QWidget*> held;
    children.each([&held](const ObjectRef& child) {
        auto* c = static_cast<ControlObject*>(child.get());
        if (child.use_count() > 1 && !c->is_disposed()) {
            c->parent.reset();
            held.push_back(c->widget());
        }
    });
    QWidget* w = view.data();
    for (const Leaving& l : departing) {
        if (l.widget && w && l.widget->parentWidget() == w) {
            held.push_back(l.widget.data());
        }
        if (const auto c = std::static_pointer_cast<ControlObject>(l.control.lock())) {
            c->widget_leaving = false;
        }
    }
    if (w && !held.empty()) {
        detach_widgets(*w, held);
    }
    if (w) {
        delete_control_widget(w);
    }
}

std::size_t& ControlObject::slot_in_parent(Object& o) {
    return static_cast<ControlObject&>(o).slot_in_list;
}

ControlObject* ControlObject::parent_control() const {
    return static_cast<ControlObject*>(parent.lock().get());
}

ControlObject* ControlObject::top_level() {
    ControlObject* c = this;
    while (ControlObject* p = c->parent_control()) {
        c = p;
    }
    return c;
}

std::int64_t ControlObject::index_of(const Object* child) const {
    const auto* c = dynamic_cast<const ControlObject*>(child);
    if (!c || c->parent_control() != this) {
        return -1;
    }
    return static_cast<std::int64_t>(children.index_of_slot(c->slot_in_list));
}

void ControlObject::add_control(const ObjectRef& child) {
    auto* c = dynamic_cast<ControlObject*>(child.get());
    if (!c) {
        throw NetException{L"Unable to cast object to type 'System.Windows.Forms.Control'."};
    }
    if (c == this || top_level() == c) {
        throw NetException{
            L"A circular control reference has been made. A control cannot be "
            L"owned by or parented to itself."};
    }
    if (ControlObject* old = c->parent_control()) {
        old->remove_control(c);
    }
    children.push_back(child);
    c->parent = weak_from_this();
    c->widget_leaving = false;
    c->widget()->setParent(widget());
    // Earlier controls stay above later ones. Moving a widget below its siblings walks them all:
    // a hidden control stacks its children once, when it is shown (stack_children), and a
    // shown one with many children once the event loop runs.
    if (widget()->isVisible()) {
        c->stack_children();
        if (unstacked == 0 && children.size() <= kLowerAtOnceUpTo) {
            c->widget()->lower();
        } else {
            ++unstacked;
            post_settle_once();
        }
    } else {
        ++unstacked;
    }
    c->widget()->setVisible(c->visible);
    on_control_added(*c);
    layout_for_child(*c);
}

void ControlObject::set_visible(bool v) {
    visible = v;
    if (v) {
        leave_old_parent_widget();
        stack_children();
    }
    if (widget()->parentWidget()) {
        widget()->setVisible(v);
    }
}

void ControlObject::remove_control(const Object* child) {
    const std::int64_t at = index_of(child);
    if (at >= 0) {
        remove_control_at(static_cast<std::size_t>(at));
    }
}

void ControlObject::remove_control_at(std::size_t index) {
    auto* c = static_cast<ControlObject*>(control_at(index).get());
    const ObjectRef removed = children.erase_slot(c->slot_in_list);
    c->parent.reset();
    // The widget leaves hidden, with others when there are many (see `departing`).
    c->widget()->hide();
    c->widget_leaving = true;
    c->left_parent = weak_from_this();
    departing.push_back({removed, c->widget()});
    if (unstacked > children.size()) {
        unstacked = children.size();
    }
    if (departing.size() >= kLeaveTogetherFrom && departing.size() >= children.size()) {
        let_leaving_widgets_go();
    } else {
        post_settle_once();
    }
    layout_for_child(*c);
}

void ControlObject::let_leaving_widgets_go() {
    std::vector<QWidget*> going;
    QWidget* w = widget();
    for (const Leaving& l : departing) {
        const auto c = std::static_pointer_cast<ControlObject>(l.control.lock());
        // A control added again elsewhere (or here) took its widget with it.
        if (c && !c->widget_leaving) {
            continue;
        }
        if (l.widget && l.widget->parentWidget() == w) {
            going.push_back(l.widget.data());
        }
        if (c) {
            c->widget_leaving = false;
        }
    }
    departing.clear();
    if (!going.empty()) {
        detach_widgets(*w, going);
    }
}

void ControlObject::leave_old_parent_widget() {
    // Shown again without a parent, a removed control's widget must not show in its old one.
    if (widget_leaving && !parent_control()) {
        widget_leaving = false;
        widget()->setParent(nullptr);
    }
}

void ControlObject::stack_children() {
    std::vector<ControlObject*> pending{this};
    while (!pending.empty()) {
        ControlObject* c = pending.back();
        pending.pop_back();
        if (c->unstacked != 0) {
            c->restack_children();
        }
        c->children.each([&pending](const ObjectRef& child) {
            pending.push_back(static_cast<ControlObject*>(child.get()));
        });
    }
}

void ControlObject::restack_children() {
    const std::size_t n = children.size();
    const std::size_t newer = std::min(unstacked, n);
    unstacked = 0;
    if (newer == 0) {
        return;
    }
    // The last `newer` children lie on top in the order added: lowering each walks all n
    // siblings, putting all back costs about n sqrt(n) short steps. Take the cheaper.
    if (static_cast<double>(newer) <= std::sqrt(static_cast<double>(n))) {
        for (std::size_t i = n - newer; i < n; ++i) {
            static_cast<ControlObject&>(*children.at(i)).widget()->lower();
        }
        return;
    }
    std::vector<QWidget*> order;
    std::vector<bool> shown;
    order.reserve(n);
    shown.reserve(n);
    children.each_from_last([&](const ObjectRef& child) {
        auto* c = static_cast<ControlObject*>(child.get());
        order.push_back(c->widget());
        shown.push_back(c->visible);
    });
    restack_widgets(*widget(), order, shown);
}

void ControlObject::remove_all_controls() {
    std::vector<ObjectRef> removed = children.take_all();
    unstacked = 0;
    std::vector<QWidget*> going;
    for (const ObjectRef& child : removed) {
        auto* c = static_cast<ControlObject*>(child.get());
        c->parent.reset();
        c->widget_leaving = true;
        c->left_parent = weak_from_this();
        departing.push_back({child, c->widget()});
    }
    let_leaving_widgets_go();
    layout_children();
}

void ControlObject::layout_for_child(ControlObject& child) {
    if (child.dock != 0) {
        request_layout();
    } else {
        child.layout_children();
    }
}

void ControlObject::request_layout() {
    layout_waiting = true;
    post_settle_once();
}

void ControlObject::lay_out_before_reading() const {
    std::vector<ControlObject*> above;
    for (ControlObject* p = parent_control(); p; p = p->parent_control()) {
        above.push_back(p);
    }
    // The outermost waiting layout places everything inside it.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        if ((*it)->layout_waiting && (*it)->suspended == 0) {
            (*it)->layout_children();
            return;
        }
    }
}

void ControlObject::resume_layout(bool perform) {
    if (suspended > 0) {
        --suspended;
    }
    if (perform && suspended == 0) {
        layout_children();
    } else if (layout_waiting) {
        post_settle_once();
    }
}

void ControlObject::post_settle_once() {
    if (settle_posted) {
        return;
    }
    settle_posted = true;
    QMetaObject::invokeMethod(
        qt_guard(), [this] { settle_in_event_loop(); }, Qt::QueuedConnection);
}

void ControlObject::settle_in_event_loop() {
    settle_posted = false;
    settle();
}

void ControlObject::settle() {
    if (layout_waiting && suspended == 0) {
        layout_children();
    }
    if (unstacked != 0 && widget()->isVisible()) {
        restack_children();
    }
    if (!departing.empty()) {
        let_leaving_widgets_go();
    }
}

void ControlObject::layout_children() {
    layout_waiting = false;
    place_children();
}

void ControlObject::place_children() {
    QRect room = widget()->contentsRect().marginsRemoved(padding);
    children.each_from_last([&room](const ObjectRef& child) {
        auto* c = static_cast<ControlObject*>(child.get());
        QWidget* w = c->widget();
        switch (c->dock) {
            case 1:  // Top
                w->setGeometry(room.left(), room.top(), room.width(), w->height());
                room.setTop(room.top() + w->height());
                break;
            case 2:  // Bottom
                w->setGeometry(room.left(), room.bottom() + 1 - w->height(), room.width(),
                               w->height());
                room.setBottom(room.bottom() - w->height());
                break;
            case 3:  // Left
                w->setGeometry(room.left(), room.top(), w->width(), room.height());
                room.setLeft(room.left() + w->width());
                break;
            case 4:  // Right
                w->setGeometry(room.right() + 1 - w->width(), room.top(), w->width(),
                               room.height());
                room.setRight(room.right() - w->width());
                break;
            case 5:  // Fill
                w->setGeometry(room);
                break;
            default:
                break;
        }
        // Hidden widgets get their resize events only when shown: lay out now.
        c->layout_children();
    });
}

void ControlObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    children.each([&visit](const ObjectRef& c) { visit(c); });
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
    for (const auto& [member, value] : kept_members) {
        if (const ObjectRef o = object_of(value)) {
            visit(o);
        }
    }
}

void ControlObject::dispose() {
    if (disposed) {
        return;
    }
    disposed = true;
    if (QWidget* w = widget()) {
        w->hide();
    }
    children.each([](const ObjectRef& c) { c->dispose(); });
    Object::dispose();
}

ControlObject& control(Object* o) {
    return self_as<ControlObject>(o, L"System.Windows.Forms.Control");
}

}  // namespace dotnet::forms
