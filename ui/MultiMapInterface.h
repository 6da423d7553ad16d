// The IMultiMap interface description: one per plug-in, registered with the class descriptor.
#pragma once

#include "ifnpub.h"

// Built on first call. The plug-in builds it at load right after the block description
// `params` (map/MultiMapParams.cpp), so the class descriptor, `params` and this description
// come in that order whatever order the linker gives the plug-in's files.
FPInterfaceDesc* GetMultiMapInterfaceDesc();
