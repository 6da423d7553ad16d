// Parameter maps: the rollouts the host builds from block descriptors, and the plug-in's dialog
// procedure attached to them.
#pragma once

#include "maxheap.h"
#include "maxtypes.h"

#include "imtl.h"
#include "interval.h"

class IParamBlock2;
class IParamMap2;
class ParamBlockDesc2;
class ReferenceTarget;

// The plug-in's handler of a rollout's window messages, called after the host's own handling.
class ParamMap2UserDlgProc : public MaxHeapOperators {
public:
    virtual ~ParamMap2UserDlgProc() = default;
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                            LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    virtual void SetThing(ReferenceTarget* m) { (void)m; }
    virtual void Update(TimeValue t) { (void)t; }
    virtual void Update(TimeValue t, Interval& valid, IParamMap2* pmap) {
        (void)t, (void)valid, (void)pmap;
    }
    virtual void SetParamBlock(IParamBlock2* pb) { (void)pb; }
};

// A rollout whose controls the host binds to one parameter block from the block's description.
class IParamMap2 : public MaxHeapOperators {
public:
    virtual ~IParamMap2() = default;
    virtual HWND GetHWnd() = 0;
    virtual IParamBlock2* GetParamBlock() = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
    // The plug-in's procedure, called for every message after the map's own handling.
    virtual void SetUserDlgProc(ParamMap2UserDlgProc* proc = nullptr) = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
    // Shows the block's values again: all controls, or those of one parameter.
    virtual void Invalidate() = 0;
    virtual void Invalidate(ParamID id, int tabIndex = 0) = 0;
};

// The material editor's master dialog of a map: one parameter map per automatic rollout.
class IAutoMParamDlg : public ParamDlg {
public:
    virtual void InvalidateUI() = 0;
    virtual void MtlChanged() = 0;
    virtual int NumDlgs() = 0;
    virtual void AddDlg(ParamDlg* dlg) = 0;
    virtual ParamDlg* GetDlg(int i) = 0;
    virtual void SetDlg(int i, ParamDlg* dlg) = 0;
    virtual void DeleteDlg(ParamDlg* dlg) = 0;
    virtual IParamMap2* GetMap() = 0;
};
