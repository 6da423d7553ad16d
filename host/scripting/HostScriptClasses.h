// The host's classes that scripts can construct, and the wrappers of host objects
// (MAXClass::make_wrapper_for). Call once after init_MAXScript.
#pragma once

// Defines `BitmapTexture` (also `BitmapTex`): `BitmapTex filename:"a.png"` makes a bitmap
// texture and sets each keyword argument as a property. Calling it again only defines the
// globals again.
void install_host_script_classes();
