// The Windows Forms controls that hold other controls: Panel (with a border style), GroupBox
// (a titled frame) and SplitContainer, whose two SplitterPanels share its area side by side
// (Orientation Vertical, the default) or one above the other, split at SplitterDistance.
#pragma once

#include <QFrame>
#include <QGroupBox>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class PanelObject : public ControlObject {
public:
    explicit PanelObject(const wchar_t* type_name = L"System.Windows.Forms.Panel");
    QFrame* frame() const { return static_cast<QFrame*>(widget()); }
    // BorderStyle: None 0, FixedSingle 1, Fixed3D 2.
    std::int64_t border_style() const { return border; }
    void set_border_style(std::int64_t style);

private:
    std::int64_t border = 0;
};

class GroupBoxObject : public ControlObject {
public:
    GroupBoxObject();
    QGroupBox* group() const { return static_cast<QGroupBox*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    // Children sit below the title, as in the group's display rectangle.
    void place_children() override;
};

class SplitContainerObject : public ControlObject {
public:
    SplitContainerObject();
    // A new split container with its two panels.
    static ObjectRef make();

    const ObjectRef& panel(int which) const { return control_at(static_cast<std::size_t>(which)); }
    bool vertical = true;  // Orientation.Vertical: the panels side by side
    int distance = 50;     // SplitterDistance, in pixels from the left or top
    int splitter_width = 4;
    bool fixed = false;  // IsSplitterFixed: kept for scripts; the splitter is not dragged here
    void set_distance(int d);
    void place_children() override;
};

}  // namespace dotnet::forms
