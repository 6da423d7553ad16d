// System.Windows.Forms.Control over a Qt widget: the members every control has (name, text,
// tag, bounds, docking, visibility, colours, focus, its child controls); Qt's input raises its
// events (mouse, focus) through ControlInput.h, which every control's constructor sets up once
// its widgets exist. A control owns its widget; a parent control holds its child controls, and
// their widgets are children of its widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "host/dotnet/DotNet.h"
#include "host/dotnet/forms/ChildList.h"

namespace dotnet::forms {

class ControlObject : public Object {
public:
    // Takes ownership of `w`.
    ControlObject(const Type& t, QWidget* w);
    ~ControlObject() override;
    // A control belongs to a window the user works in.
    bool can_raise_events() const override { return true; }

    QWidget* widget() const { return view.data(); }
    // The context of every Qt connection and event filter that calls into this object: they
    // end with it, even while its widget waits for deferred deletion.
    QObject* qt_guard() const { return guard.get(); }
    ControlObject* parent_control() const;
    // The outermost control of the chain of parents (the form), or this one.
    ControlObject* top_level();

    // The child controls in collection order: index 0 is the top of the z-order and is docked
    // last, as in Windows Forms.
    const std::vector<ObjectRef>& controls() const { return children.in_order(); }
    std::size_t control_count() const { return children.size(); }
    const ObjectRef& control_at(std::size_t index) const { return children.at(index); }
    // The index of `child` in the collection, or -1.
    std::int64_t index_of(const Object* child) const;
    void add_control(const ObjectRef& child);
    // Called after a child joined the collection (layout panels note its cell).
    virtual void on_control_added(ControlObject& child) { (void)child; }
    void remove_control(const Object* child);
    void remove_control_at(std::size_t index);
    // Controls.Clear: every child leaves at once.
    void remove_all_controls();

    // Places the children now (docked ones, or every one in a layout panel) and, as the
    // placing goes, what is inside each.
    void layout_children();
    // Layout waits until something reads where a control is (see lay_out_before_reading), the
    // control shows, or the event loop runs: docking n controls one by one then costs one
    // layout instead of n, each moving every docked sibling.
    void request_layout();
    // Lays out what is waiting above this control, so that its place and size read right.
    void lay_out_before_reading() const;
    // A child joined, left or changed its place, size or docking: lays out what that moves.
    // Docked children (and every child of a layout panel) move their siblings: their layout
    // waits (request_layout); an undocked one moves only what is inside it.
    virtual void layout_for_child(ControlObject& child);
    // Control.SuspendLayout and ResumeLayout: while suspended, waiting layout stays waiting
    // whatever is read; resuming lays out once when `perform` (ResumeLayout(true)).
    void suspend_layout() { ++suspended; }
    void resume_layout(bool perform);
    // Puts the widgets of this control and of the controls inside it in the collections' order
    // (the first on top) where controls were added while hidden; called before they show.
    void stack_children();
    // Does now what waits for the event loop: layout, stacking, widgets departing.
    void settle();

    std::wstring name;
    NetValue tag;
    std::int64_t dock = 0;  // DockStyle
    // Control.Margin: the space layout panels keep around the control (3 pixels by default).
    QMargins margin{3, 3, 3, 3};
    // Control.Padding: the space kept inside the control around its docked children.
    QMargins padding{0, 0, 0, 0};
    // Control.Anchor (AnchorStyles): kept for scripts to read; our layout places controls by
    // their docking and their layout panel only, so anchoring moves nothing on a resize.
    std::int64_t anchor = 5;  // Top, Left
    // Members that change nothing on screen for headless scripts (a font, a border style, a
    // text alignment): kept as set, by member name, for scripts to read back.
    std::map<std::wstring, NetValue> kept_members;
    // Control.Visible as set; a control without a parent shows nothing until it has one (forms
    // show with Show).
    bool visible = true;
    void set_visible(bool v);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    void dispose() override;
    bool is_disposed() const { return disposed; }

    // Control.Text: the widget's own text where it shows one (a button's caption, a form's
    // title).
    virtual std::wstring text() const { return plain_text; }
    virtual void set_text(const std::wstring& t) { plain_text = t; }

    // Controls with a click of their own (buttons) raise Click themselves; others raise it on
    // a mouse click.
    virtual bool raises_click_on_mouse() const { return true; }
    // The widget that takes the focus and the mouse (the control's inner editor, if any).
    virtual QWidget* input_widget() const { return widget(); }
    // Called once the handlers of LostFocus have run (a spin box takes its typed text then).
    virtual void focus_lost() {}

protected:
    // Places the children as the control's kind does (docking here, flow or cells in layout
    // panels), calling layout_children on each child placed.
    virtual void place_children();

private:
    QPointer<QWidget> view;
    std::unique_ptr<QObject> guard = std::make_unique<QObject>();
    std::wstring plain_text;
    static std::size_t& slot_in_parent(Object& o);
    ChildList children{&ControlObject::slot_in_parent};
    std::size_t slot_in_list = 0;  // where the parent's ChildList keeps this control
    std::weak_ptr<Object> parent;
    bool disposed = false;

    bool layout_waiting = false;
    int suspended = 0;
    bool settle_posted = false;
    void post_settle_once();
    void settle_in_event_loop();

    // The widgets of the last `unstacked` children lie in the order added, on top of the
    // others: from controls added while this control was hidden or, past a few hundred
    // children, while shown (each lowered at once would walk all its siblings).
    std::size_t unstacked = 0;
    void restack_children();

    // Children removed whose widgets still lie hidden in this control's widget: they leave it
    // together (one departing alone walks every widget of the window).
    struct Leaving {
        std::weak_ptr<Object> control;
        QPointer<QWidget> widget;
    };
    std::vector<Leaving> departing;
    bool widget_leaving = false;  // this control's widget lies in its old parent's `departing`
    std::weak_ptr<Object> left_parent;  // that parent
    void let_leaving_widgets_go();
    void leave_old_parent_widget();
};

// The control behind an object, or a .NET invalid-cast exception.
ControlObject& control(Object* o);

}  // namespace dotnet::forms
