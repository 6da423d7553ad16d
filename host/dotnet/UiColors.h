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

// The `colorMan` global.
Value* make_color_manager();

}  // namespace dotnet
