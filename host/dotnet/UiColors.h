// The `colorMan` global: the host's colour manager as scripts see it. `colorMan.getColor #name`
// answers the colour manager's table (standin/InterfaceColors.h) as a Point3 of 0..1 channels.
#pragma once

#include "maxscript/maxscript.h"

namespace dotnet {

Value* make_color_manager();

}  // namespace dotnet
