// What a bitmap texture adds to its block's parameters in scripts: the file name (`filename`,
// also `file_name`) and the `reload()` method.
#pragma once

#include "maxscript/maxscript.h"

class BitmapTex;
class MAXWrapper;

// The property's value, or null when the bitmap has no such property.
Value* bitmap_property(MAXWrapper* wrapper, BitmapTex* bitmap, Value* name);
// Sets the property and returns v, or returns null when the bitmap has no such property.
Value* set_bitmap_property(BitmapTex* bitmap, Value* name, Value* v);
