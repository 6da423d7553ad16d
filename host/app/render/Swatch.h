// A map's viewport swatch, as the host draws it, as a picture.
#pragma once

#include "host/classes/images/FloatImage.h"
#include "imtl.h"

// The swatch the map draws at time t for a size x size viewport texture (GetVPDisplayDIB), as
// an opaque picture, rows top-down.
FloatImage DrawSwatch(Texmap& map, TimeValue t, int size);
