#include "host/dotnet/forms/ContainerControls.h"

#include <algorithm>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

PanelObject::PanelObject(const wchar_t* type_name)
    : ControlObject(type_named(type_name), new QFrame) {
    widget()->resize(200, 100);
    watch_control_input(*this);
}

void PanelObject::set_border_style(std::int64_t style) {
    border = style;
    frame()->setFrameShape(style == 0 ? QFrame::NoFrame : style == 1 ? QFrame::Box : QFrame::Panel);
    frame()->setFrameShadow(style == 2 ? QFrame::Sunken : QFrame::Plain);
    layout_children();
}

GroupBoxObject::GroupBoxObject()
    : ControlObject(type_named(L"System.Windows.Forms.GroupBox"), new QGroupBox) {
    widget()->resize(200, 100);
    watch_control_input(*this);
}

std::wstring GroupBoxObject::text() const {
    return group()->title().toStdWString();
}

void GroupBoxObject::set_text(const std::wstring& t) {
    group()->setTitle(QString::fromStdWString(t));
}

void GroupBoxObject::place_children() {
    // The title's height keeps docked children off the caption; Windows Forms keeps a few
    // pixels on the other sides as well.
    const QMargins saved = padding;
    const int title = group()->fontMetrics().height();
    padding += QMargins(3, title, 3, 3);
    ControlObject::place_children();
    padding = saved;
}

SplitContainerObject::SplitContainerObject()
    : ControlObject(type_named(L"System.Windows.Forms.SplitContainer"), new QWidget) {
    widget()->resize(150, 100);
    watch_control_input(*this);
}

ObjectRef SplitContainerObject::make() {
    auto split = std::make_shared<SplitContainerObject>();
    for (int i = 0; i < 2; ++i) {
        split->add_control(std::make_shared<PanelObject>(L"System.Windows.Forms.SplitterPanel"));
    }
    return split;
}

void SplitContainerObject::set_distance(int d) {
    lay_out_before_reading();  // its size, where its parent docks it
    const QRect room = widget()->contentsRect();
    const int span = vertical ? room.width() : room.height();
    if (d < 0 || (span > splitter_width && d > span - splitter_width)) {
        throw NetException{
            L"SplitterDistance must be between Panel1MinSize and Width - "
            L"Panel2MinSize."};
    }
    distance = d;
    layout_children();
}

void SplitContainerObject::place_children() {
    if (control_count() < 2) {
        return;
    }
    const QRect room = widget()->contentsRect();
    const int span = vertical ? room.width() : room.height();
    const int first = std::clamp(distance, 0, std::max(0, span - splitter_width));
    const int second = std::max(0, span - first - splitter_width);
    auto& one = static_cast<ControlObject&>(*panel(0));
    auto& two = static_cast<ControlObject&>(*panel(1));
    if (vertical) {
        one.widget()->setGeometry(room.left(), room.top(), first, room.height());
        two.widget()->setGeometry(room.left() + first + splitter_width, room.top(), second,
                                  room.height());
    } else {
        one.widget()->setGeometry(room.left(), room.top(), room.width(), first);
        two.widget()->setGeometry(room.left(), room.top() + first + splitter_width, room.width(),
                                  second);
    }
    one.layout_children();
    two.layout_children();
}

}  // namespace dotnet::forms
