// The host's interface colours that scripts read with `colorMan.getColor #name`, as 0..1
// channels. The stand-in starts with a dark theme's colours; the editor or tests may set others.
#pragma once

#include <string>

#include "maxscript/maxscript.h"

namespace dotnet {

struct UiColor {
    float r, g, b;
};

// By name without regard to case ("window", "windowText", "background", "text",
// "itemHilight").
void set_ui_color(const std::wstring& name, UiColor c);
// False when no colour has that name.
bool find_ui_color(const std::wstring& name, UiColor& out);

// A point3 value ([x,y,z]) for scripts: the colour manager's answer.
class Point3Value : public HostValue {
public:
    Point3Value(float px, float py, float pz);
    float x, y, z;
    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* v) override;
    void sprin1(CharStream* s) override;
};

extern ValueMetaClass class_tag_Point3;

// The `colorMan` global.
Value* make_color_manager();

}  // namespace dotnet
