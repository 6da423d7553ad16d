// Materials, texture maps and shading contexts.
#pragma once

#include "Materials/ISubMap.h"
#include "Materials/MtlBase.h"
#include "Materials/TexHandle.h"
#include "Materials/Texmap.h"
#include "Rendering/ShadeContext.h"
#include "acolor.h"
#include "color.h"
#include "interval.h"
#include "point3.h"

// The material editor's services to a map's or material's parameter dialog. The stand-in's
// editor offers none beyond identity yet.
class IMtlParams : public MaxHeapOperators {
public:
    virtual ~IMtlParams() = default;
};

// A parameter dialog the material editor shows for one map or material.
class ParamDlg : public MaxHeapOperators {
public:
    virtual ~ParamDlg() = default;
    virtual Class_ID ClassID() = 0;
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue t) = 0;
    virtual void ReloadDialog() = 0;
    virtual void DeleteThis() = 0;
    virtual void ActivateDlg(BOOL onOff) = 0;
    virtual int FindSubTexFromHWND(HWND hwnd) {
        (void)hwnd;
        return -1;
    }
    virtual int FindSubMtlFromHWND(HWND hwnd) {
        (void)hwnd;
        return -1;
    }
    virtual INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) {
        (void)cmd, (void)arg1, (void)arg2, (void)arg3;
        return 0;
    }
};
