// The functions the host calls after loading KaleidraUVJitter.dlt, by these plain names.
#include "map/DllEntry.h"
#include "resources/UVJitterResource.h"
#include "uvjitter/UVJitterClassDesc.h"

extern "C" {

// Null before the module handle is known or when the string is missing.
__declspec(dllexport) const MCHAR* LibDescription() {
    return GetString(IDS_UVJITTER_LIBDESCRIPTION);
}

__declspec(dllexport) int LibNumberClasses() {
    return 1;
}

// The one class descriptor, whatever the index.
__declspec(dllexport) ClassDesc* LibClassDesc(int) {
    return GetUVJitterDesc();
}

__declspec(dllexport) int LibInitialize() {
    return TRUE;
}

__declspec(dllexport) int LibShutdown() {
    return TRUE;
}

}  // extern "C"
