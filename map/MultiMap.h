// MultiMap: the plug-in's texture map. A list of sub-maps with on/off switches and weights; per
// sample a key picks one with a chance proportional to its weight, and the result's gamma, hue
// and saturation are varied per key. Every setting lives in the parameter block `params`,
// reference 0; nothing else is saved.
//
// Life cycle, as the host drives it: the class descriptor creates the map (or Clone does);
// before rendering the host calls RenderBegin, then Update at the frame's time, then the Eval*
// operations from any number of render threads, then RenderEnd; edits reach the map as
// messages from its block; the host deletes the map with DeleteThis.
#pragma once

#include <cstdint>

#include "core/ShadingCore.h"
#include "core/SubMapUpdate.h"
#include "ifnpub.h"
#include "imtl.h"
#include "iparamb2.h"
#include "map/FrameUpdate.h"
#include "map/ReferenceManager.h"
#include "map/ViewportHandle.h"

class Value;  // a script value of the texture-manager window
struct NotifyInfo;

// True for a parameter block of the map's own description (`params`).
bool IsMultiMapParamBlock(ReferenceTarget* target);

// The map's reference to a parameter block accepts only a block of its own description.
template <>
struct RefKind<IParamBlock2> {
    static bool Accepts(ReferenceTarget* target) { return IsMultiMapParamBlock(target); }
};

// The scripting interface of a map: the map itself, as a mixin.
#define IMULTIMAP_INTERFACE_ID Interface_ID(0x2D5D2030, 0x45C54488)

class MultiMap : public ReferenceManager<Texmap, 0>, public FPMixinInterface {
public:
    MultiMap();
    ~MultiMap() override;

    // Both bases come from the host heap; a map is allocated and freed through the first.
    using ReferenceManager<Texmap, 0>::operator new;
    using ReferenceManager<Texmap, 0>::operator delete;

    BaseInterface* GetInterface(Interface_ID id) override;
    void DeleteThis() override;
    void GetClassName(MSTR& s, bool localized = true) const override;
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;

    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i, bool localized = true) override;
    int SubNumToRefNum(int subNum) override { return subNum; }

    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    void RefDeleted(ReferenceMaker* oldOwner) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    ULONG LocalRequirements(int subMtlNum) override;

    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    void Reset() override;
    // The map's rollout: the host's automatic dialog with the plug-in's procedure (ui/).
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    BOOL SupportTexDisplay() override { return TRUE; }
    DWORD_PTR GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker) override;
    void ActivateTexDisplay(BOOL onoff) override;

    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;

    int NumSubTexmaps() override;
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    MSTR GetSubTexmapSlotName(int i, bool localized) override;
    BOOL SetDlgThing(ParamDlg* dlg) override;

    // The callback of reference 0: reacts to the block's change (80), table-structure (258)
    // and dependents-changed (259) messages. Always REF_SUCCEED.
    static RefResult ParamBlockNotify(void* owner, RefMessage message, std::uint64_t& partID);
    // Closes the texture-manager window when no material or other map depends on the map.
    void CloseListViewIfUnused();

    // IMultiMap, the map's own FPMixinInterface base (ui/MultiMapInterface.cpp): its one
    // property ListView is the texture-manager window value (getter 0, setter 1).
    enum IMultiMapFunctions { im_getListView = 0, im_setListView = 1 };
    FPInterfaceDesc* GetDesc() override;
    FPInterfaceDesc* GetDescByID(Interface_ID id) override;
    // m_listView as it is; null reaches scripts as undefined.
    Value* GetListView();
    // Null or undefined means no window; any other value is held (ui/HeldScriptValues.h) until
    // it is replaced, cleared or the map is deleted.
    void SetListView(Value* listView);

    // The texture-manager window, through the embedded script's entry functions
    // (ui/ScriptBridge.cpp). Show closes any open window first and keeps the new window value;
    // update has the window bring its rows in line with the map; close has the script close
    // it and releases the value. Update and close do nothing while m_listView is null.
    void ShowListView();
    void UpdateListView();
    void CloseListView();
    // A list the window shows changed: the window follows now, or, while an undo or redo
    // restores the map record by record, once the step is over (NOTIFY_SCENE_UNDO/REDO).
    void ListsChanged();

    // The parameter block `params`, reference 0.
    RefPtr<IParamBlock2, 0> pblock;
    // Frame-update state: validity and the settings last pushed into bitmap sub-maps.
    FrameState frame;
    // What render threads read: the settings snapshot, the pick table, the key-mode override.
    ShadingCore shading;
    // The viewport texture handle and its validity.
    ViewportHandle viewport;
    // The open texture-manager window, or null. Run-time state only: not saved, not cloned and
    // not changed by Reset.
    Value* m_listView = nullptr;

private:
    // Tells maps above whether this one is current, without an update (core/SubMapUpdate.h).
    IntervalFrameValidity frameValidity{frame.validity};
    // The window missed a change while a step was undone or redone.
    bool listViewStale = false;
    // True while Update rebuilds the frame: what it pushes into bitmap sub-maps echoes back as
    // their change messages, which change nothing the window shows.
    bool updatingFrame = false;
    static void AfterUndoOrRedo(void* param, NotifyInfo* info);

protected:
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};

// Walks the dependents of a map looking for a material or another map.
class FindMaterialEnum : public DependentEnumProc {
public:
    explicit FindMaterialEnum(MultiMap* m) : map(m) {}
    ~FindMaterialEnum() override = default;
    int proc(ReferenceMaker* rmaker) override;

    bool found = false;
    MultiMap* map;
};
