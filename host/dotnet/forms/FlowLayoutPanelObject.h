// System.Windows.Forms.FlowLayoutPanel: controls one after another in its FlowDirection,
// wrapping to a new line or not, each keeping its Margin, as Windows Forms lays them out.
#pragma once

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class FlowLayoutPanelObject : public ControlObject {
public:
    FlowLayoutPanelObject();

    std::int64_t direction = 0;  // FlowDirection
    bool wrap = true;

    void set_direction(std::int64_t flow_direction);
    void set_wrap(bool wrap_contents);

    void place_children() override;
    void layout_for_child(ControlObject&) override { request_layout(); }
};

}  // namespace dotnet::forms
