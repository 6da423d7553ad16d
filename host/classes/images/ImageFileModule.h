// The image-file module (host/imageio), opened when an image file is first read or written.
#pragma once

#include "host/imageio/ImageIO.h"

// The module's image files. Throws ModuleLoadError naming the module when it cannot be loaded;
// a later call tries again.
const ImageIO& ImageFiles();
