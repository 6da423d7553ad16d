// Stand-in only: how the host finds the interfaces published for an object's class. Every
// description built with a class descriptor is listed while it lives; plug-in code never
// includes this.
#pragma once

#include "plugapi.h"

// The class descriptor that publishes interfaces for objects of this identity, or null when
// no live description names such a class.
ClassDesc* FindPublishingClassDesc(SClass_ID superClassID, const Class_ID& classID);
