// A map's parameters addressed as the host's scripts and scene files address them: by the
// internal name its block's description gives them, never by a plug-in's own ID constants.
#pragma once

#include <optional>
#include <string>

#include "imtl.h"
#include "iparamb2.h"

// The ID of the parameter called name in block's description; nothing when the description has
// none of that name (or the block has no description).
std::optional<ParamID> FindParamByName(IParamBlock2& block, const MCHAR* name);

// The ID of the parameter called name in block's description. Throws std::runtime_error
// naming the parameter when the description has none of that name.
ParamID ParamByName(IParamBlock2& block, const MCHAR* name);

// The first parameter block of map (its reference 0 for a map of the plug-in). Throws
// std::runtime_error when the map has none.
IParamBlock2& MainBlock(Texmap& map);
