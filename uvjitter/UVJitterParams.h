// The parameter block of a UV Jitter map: every persistent setting of a map, the texture
// included. Read at each frame update into the map's settings snapshot.
#pragma once

#include "iparamb2.h"
#include "uvjitter/UVJitterParamIDs.h"

// The descriptor of the block "params", registered with the class descriptor when the plug-in
// loads.
extern ParamBlockDesc2 uvJitterParams;
