#include "host/dotnet/forms/FlowLayoutPanelObject.h"

#include <algorithm>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

FlowLayoutPanelObject::FlowLayoutPanelObject()
    : ControlObject(type_named(L"System.Windows.Forms.FlowLayoutPanel"), new QWidget) {
    widget()->resize(200, 100);
    watch_control_input(*this);
}

void FlowLayoutPanelObject::set_direction(std::int64_t flow_direction) {
    direction = flow_direction;
    layout_children();
}

void FlowLayoutPanelObject::set_wrap(bool wrap_contents) {
    wrap = wrap_contents;
    layout_children();
}

void FlowLayoutPanelObject::place_children() {
    const QRect room = widget()->contentsRect();
    const bool vertical = direction == 1 || direction == 3;
    int along = 0;   // position along the flow
    int across = 0;  // start of the current line
    int line = 0;    // thickness of the current line
    for (const ObjectRef& c : controls()) {
        auto& ctl = static_cast<ControlObject&>(*c);
        if (!ctl.visible) {
            continue;
        }
        const QSize s = ctl.widget()->size();
        const QMargins& m = ctl.margin;
        const int length =
            vertical ? m.top() + s.height() + m.bottom() : m.left() + s.width() + m.right();
        const int thickness =
            vertical ? m.left() + s.width() + m.right() : m.top() + s.height() + m.bottom();
        const int limit = vertical ? room.height() : room.width();
        if (wrap && along > 0 && along + length > limit) {
            across += line;
            along = 0;
            line = 0;
        }
        int x = vertical ? across + m.left() : along + m.left();
        int y = vertical ? along + m.top() : across + m.top();
        if (direction == 2) {  // right to left
            x = room.width() - along - m.right() - s.width();
        } else if (direction == 3) {  // bottom up
            y = room.height() - along - m.bottom() - s.height();
        }
        ctl.widget()->move(room.left() + x, room.top() + y);
        ctl.layout_children();
        along += length;
        line = std::max(line, thickness);
    }
}

}  // namespace dotnet::forms
