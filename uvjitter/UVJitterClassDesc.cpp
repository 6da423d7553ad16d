#include "uvjitter/UVJitterClassDesc.h"

#include <new>

#include "map/DllEntry.h"
#include "resources/UVJitterResource.h"
#include "uvjitter/UVJitter.h"

// A map about to be filled from a scene is built and reset like a new one. Null when the host
// heap cannot supply one.
void* UVJitterClassDesc::Create(BOOL) {
    return new (std::nothrow) UVJitter();
}

const MCHAR* UVJitterClassDesc::ClassName() {
    return GetString(IDS_UVJITTER_CLASS_NAME);
}

HINSTANCE UVJitterClassDesc::HInstance() {
    return hInstance;
}

ClassDesc2* GetUVJitterDesc() {
    static UVJitterClassDesc desc;
    return &desc;
}
