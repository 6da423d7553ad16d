// Class descriptors of the host's own classes: the bitmap texture, the solid colour map, the
// standard texture-coordinate generator and the simple material, all of one template. The host
// lists them in its class directory so that scenes holding them can be loaded.
#pragma once

#include "iparamb2.h"

// The descriptor of a host class T: names, IDs and whether users may create one; Create makes
// a T.
template <class T>
class HostClassDesc : public ClassDesc2 {
public:
    HostClassDesc(const MCHAR* className, const MCHAR* internalName, SClass_ID superClassID,
                  Class_ID classID, BOOL isPublic)
        : name(className),
          internal(internalName),
          superClass(superClassID),
          id(classID),
          publicClass(isPublic) {}

    int IsPublic() override { return publicClass; }
    void* Create(BOOL) override { return new T(); }
    const MCHAR* ClassName() override { return name; }
    const MCHAR* NonLocalizedClassName() override { return name; }
    SClass_ID SuperClassID() override { return superClass; }
    Class_ID ClassID() override { return id; }
    const MCHAR* Category() override { return _M(""); }
    const MCHAR* InternalName() override { return internal; }

private:
    const MCHAR* name;
    const MCHAR* internal;
    SClass_ID superClass;
    Class_ID id;
    BOOL publicClass;
};

ClassDesc2* GetSolidColorMapDesc();
ClassDesc2* GetStandardUVGenDesc();
