// The class descriptor of UVJitter: the class's identity and names, and the way the host creates
// maps.
#pragma once

#include "iparamb2.h"

#define UVJITTER_CLASS_ID Class_ID(0xF1ED2B76, 0x264A68E2)

class UVJitterClassDesc : public ClassDesc2 {
public:
    ~UVJitterClassDesc() override = default;

    int IsPublic() override { return TRUE; }
    void* Create(BOOL loading = FALSE) override;
    // The display name from the string table; null before the module handle is known.
    const MCHAR* ClassName() override;
    const MCHAR* NonLocalizedClassName() override { return _M("Kaleidra UV Jitter"); }
    // The name scripts know the class by.
    const MCHAR* InternalName() override { return _M("KaleidraUVJitter"); }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return UVJITTER_CLASS_ID; }
    const MCHAR* Category() override { return TEXMAP_CAT_COMP; }
    HINSTANCE HInstance() override;
};

// The plug-in file's one class descriptor, built on first use so that it exists before the
// block descriptor (whose constructor asks for it) and is destroyed after it.
ClassDesc2* GetUVJitterDesc();
