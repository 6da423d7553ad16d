// UVJitter: a texture map that places its one sub-map, `texture`, anew per key (material ID,
// object, tile or UV cell): a random offset, rotation, scale and flip of one map channel's
// coordinates, or a hex blend of three such placements. Every setting, the texture included,
// lives in the parameter block `params`, reference 0; nothing else is saved.
//
// Life cycle, as the host drives it: the class descriptor creates the map (or Clone does); the
// host calls Update at the frame's time, then the Eval* operations from any number of render
// threads; edits reach the map as messages from its block; the host deletes the map with
// DeleteThis.
#pragma once

#include "core/SubMapUpdate.h"
#include "imtl.h"
#include "iparamb2.h"
#include "uvjitter/JitterShading.h"
#include "uvjitter/UVJitterParamIDs.h"

// True for a parameter block of the map's own description (`params`).
bool IsUVJitterParamBlock(ReferenceTarget* target);

class UVJitter : public Texmap {
public:
    UVJitter();
    ~UVJitter() override;
    UVJitter(const UVJitter&) = delete;
    UVJitter& operator=(const UVJitter&) = delete;

    void DeleteThis() override;
    // Serves FRAME_VALIDITY_INTERFACE_ID: whether the map is current (core/SubMapUpdate.h).
    BaseInterface* GetInterface(Interface_ID id) override;
    void GetClassName(MSTR& s, bool localized = true) const override;
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;

    // One sub-anim, the block; the texture shows under it.
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i, bool localized = true) override;
    int SubNumToRefNum(int subNum) override { return subNum == 0 ? kUVJitterParamsRef : -1; }

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    // Reference 0 is the block; it accepts only a block of the map's own description (a target
    // of another kind leaves the slot as it was).
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Snapshots the block at t into the shading settings and updates the texture, when t lies
    // outside the interval the snapshot holds for; narrows `valid` to that interval.
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    // Every parameter back to its default, animation and texture dropped; one undo step inside
    // an open hold.
    void Reset() override;
    ULONG LocalRequirements(int subMtlNum) override;
    // The map's rollout: the host's automatic dialog built from the block's template.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // Valid only after Update; opaque black, zero bump without a texture.
    AColor EvalColor(ShadeContext& sc) override;
    // The intensity of EvalColor, as every map of the family computes it.
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;

    // One slot, "Texture": the block's `texture` parameter.
    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    MSTR GetSubTexmapSlotName(int i, bool localized) override;

    // The parameter block `params`, reference 0; null once deleted.
    IParamBlock2* pblock = nullptr;
    // What render threads read: the settings snapshot.
    JitterShading shading;

private:
    // Times for which the snapshot and `texture` are current; empty means read the block again.
    Interval validity;
    IntervalFrameValidity frameValidity{validity};
    // The texture at the last update, read by render threads. Cleared whenever the block's
    // texture changes, so evaluation never reaches a map the block has let go of.
    Texmap* texture = nullptr;
};
