// Parameter block entries as script values: numbers, Booleans, angles in degrees as the block
// presents them, maps as wrappers. A value of the wrong kind raises an error naming it.
#pragma once

#include "maxscript/maxscript.h"

class IParamBlock2;
struct ParamDef;

class Texmap;

// Entry `tab_index` of a table (ignored for a single value).
Value* read_param(IParamBlock2* block, const ParamDef& def, int tab_index);
// The map v names for a map parameter of block: undefined gives null. Raises an error for
// anything but a map or undefined, and for a map that refers back to the block's owner (the
// reference would close a loop, which the block refuses).
Texmap* texmap_param(IParamBlock2* block, const ParamDef& def, Value* v);
void write_param(IParamBlock2* block, const ParamDef& def, int tab_index, Value* v);
// Adds one entry at the end of a table.
void append_param(IParamBlock2* block, const ParamDef& def, Value* v);
