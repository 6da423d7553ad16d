// Bitmap values: `openBitmap file` reads an image file and gives its width, height and file
// name; a bitmap texture's `bitmap` property is the image of its file. A relative file name is
// looked for from the working folder, then in the scene's folder and the mapPaths folders.
#pragma once

#include <string>

#include "maxscript/maxscript.h"

class BitmapTex;
class Scene;

// Defines openBitmap for scripts run against scene (which must outlive them).
void install_script_bitmaps(Scene& scene);

// The bitmap of a bitmap texture's file, or undefined when it has none or it is not found.
Value* bitmap_of_texture(BitmapTex* texture);

// The file name of a bitmap value; false for any other value.
bool file_name_of_bitmap(Value* v, std::wstring& file_name);
