#include "host/classes/HostClassDescs.h"

#include "host/classes/SolidColorMap.h"
#include "host/classes/StandardUVGen.h"

ClassDesc2* GetSolidColorMapDesc() {
    static HostClassDesc<SolidColorMap> desc(_M("Solid Color"), _M("SolidColorMap"),
                                             TEXMAP_CLASS_ID, SOLIDCOLORMAP_CLASS_ID, TRUE);
    return &desc;
}

// Users never create a generator on its own: a bitmap texture makes its own.
ClassDesc2* GetStandardUVGenDesc() {
    static HostClassDesc<StandardUVGen> desc(_M("UVGen"), _M("StandardUVGen"), UVGEN_CLASS_ID,
                                             StandardUVGen().ClassID(), FALSE);
    return &desc;
}
