/*
 * Implements the UV Jitter texture map's host-facing side: the reference to its one parameter
 * block, the per-frame snapshot that render threads read, reset, cloning and the one sub-map slot.
 * Control runs from block change messages, which empty `validity` and may drop the cached
 * `texture`, to Update, which rereads the block into `shading.settings` and recaches the texture.
 * Evaluation hands `shading` (or ShadingCore) the cached texture, so Update must run at a frame's
 * time before any Eval* call. `pblock`, `texture` and `validity` are the state every method
 * shares.
 */
#include "uvjitter/UVJitter.h"

#include "core/ShadingCore.h"
#include "hold.h"
#include "map/DllEntry.h"
#include "maxapi.h"
#include "resources/UVJitterResource.h"
#include "uvjitter/JitterSettingsReader.h"
#include "uvjitter/UVJitterClassDesc.h"
#include "uvjitter/UVJitterParams.h"

namespace {

MSTR LoadedString(int id) {
    // GetString can yield null, and a null becomes an empty MSTR rather than being passed to the
    // constructor.
    const MCHAR* text = GetString(id);
    return text ? MSTR(text) : MSTR();
}

}  // namespace

bool IsUVJitterParamBlock(ReferenceTarget* target) {
    // The superclass is checked before the cast, so only a real parameter block is cast, and the
    // descriptor address then rejects blocks of other descriptions.
    return target && target->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID &&
           static_cast<IParamBlock2*>(target)->GetDesc() == &uvJitterParams;
}

UVJitter::UVJitter() {
    // The automatic block is created and installed through SetReference here, so `pblock` is set
    // before Reset, which would otherwise return early.
    GetUVJitterDesc()->MakeAutoParamBlocks(this);
    Reset();
}

// The block goes with the map, without a record: the map is going away.
UVJitter::~UVJitter() {
    theHold.Suspend();
    DeleteAllRefs();
    theHold.Resume();
}

void UVJitter::DeleteThis() {
    delete this;
}

void UVJitter::GetClassName(MSTR& s, bool localized) const {
    s = localized ? LoadedString(IDS_UVJITTER_CLASS_NAME) : MSTR(_M("Kaleidra UV Jitter"));
}

SClass_ID UVJitter::SuperClassID() {
    return TEXMAP_CLASS_ID;
}

Class_ID UVJitter::ClassID() {
    return UVJITTER_CLASS_ID;
}

Animatable* UVJitter::SubAnim(int i) {
    return i == 0 ? pblock : nullptr;
}

MSTR UVJitter::SubAnimName(int i, bool) {
    return i == 0 ? LoadedString(IDS_UVJITTER_PARAMS) : MSTR();
}

IParamBlock2* UVJitter::GetParamBlock(int i) {
    return i == 0 ? pblock : nullptr;
}

IParamBlock2* UVJitter::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

RefTargetHandle UVJitter::GetReference(int i) {
    return i == kUVJitterParamsRef ? pblock : nullptr;
}

void UVJitter::SetReference(int i, RefTargetHandle rtarg) {
    if (i != kUVJitterParamsRef) {
        return;
    }
    if (!rtarg) {
        pblock = nullptr;
        texture = nullptr;
        validity.SetEmpty();
    } else if (IsUVJitterParamBlock(rtarg)) {
        pblock = static_cast<IParamBlock2*>(rtarg);
        texture = nullptr;
        validity.SetEmpty();
    }
}

RefResult UVJitter::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&,
                                     RefMessage message, BOOL) {
    // Only messages from the map's own block matter; any other target is acknowledged and ignored.
    if (!hTarget || hTarget != pblock) {
        return REF_SUCCEED;
    }
    switch (message) {
        case REFMSG_CHANGE: {
            validity.SetEmpty();
            const ParamID id = pblock->LastNotifyParamID();
            // Other parameter edits only empty `validity`, so the old texture stays cached until
            // the next Update; a texture edit drops it at once.
            if (id == jp_texture) {
                texture = nullptr;
            }
            uvJitterParams.InvalidateUI(id, -1);
            break;
        }
        case REFMSG_TARGET_DELETED:
            // Going through SetReference clears `pblock`, `texture` and `validity` together, as a
            // null target does there.
            SetReference(kUVJitterParamsRef, nullptr);
            break;
        default:
            break;
    }
    return REF_SUCCEED;
}

RefTargetHandle UVJitter::Clone(RemapDir& remap) {
    auto* clone = new UVJitter();
    *static_cast<MtlBase*>(clone) = *static_cast<MtlBase*>(this);
    // This replaces the block the clone's constructor made with the remapped copy of this map's
    // block.
    clone->ReplaceReference(kUVJitterParamsRef, remap.CloneRef(pblock), TRUE);
    BaseClone(this, clone, remap);
    return clone;
}

BaseInterface* UVJitter::GetInterface(Interface_ID id) {
    if (id == FRAME_VALIDITY_INTERFACE_ID) {
        return &frameValidity;
    }
    return Texmap::GetInterface(id);
}

void UVJitter::Update(TimeValue t, Interval& valid) {
    // Without a block the map evaluates with no texture, and the empty interval makes every later
    // Update check again.
    if (!pblock) {
        texture = nullptr;
        validity.SetEmpty();
        return;
    }
    if (!validity.InInterval(t)) {
        // Gathered here and stored at the end: an update of the texture may echo back as a
        // change message that empties `validity`, yet this snapshot already includes it.
        Interval snapshot = FOREVER;
        // The texture, and every stale map below it, brought up to date from the deepest up:
        // the texture's own update then goes no deeper, whatever the chain below.
        UpdateStaleSubMapsDeepestFirst(this, t);
        // Each read narrows `snapshot` to the interval its parameter holds for.
        ReadJitterSettings(pblock, t, shading.settings, snapshot);
        Texmap* current = nullptr;
        pblock->GetValue(jp_texture, t, current, snapshot);
        if (current) {
            current->Update(t, snapshot);
        }
        texture = current;
        validity = snapshot;
    }
    // For example, a snapshot of [0,10] narrows a caller's FOREVER to [0,10].
    valid &= validity;
}

Interval UVJitter::Validity(TimeValue t) {
    Interval local = FOREVER;
    // `local` is discarded; Update is called only to make `validity` current at t.
    Update(t, local);
    return validity;
}

void UVJitter::Reset() {
    validity.SetEmpty();
    if (!pblock) {
        return;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    for (int i = 0; i < uvJitterParams.Count(); ++i) {
        const ParamDef& def = uvJitterParams.GetParamDefByIndex(i);
        // Keys are removed before the default is written, so the parameter ends as a plain value
        // rather than a new key.
        if (def.IsAnimatable() && pblock->NumKeys(def.ID) > 0) {
            pblock->DeleteKeys(def.ID, t);
        }
        switch (def.BaseType()) {
            case TYPE_TEXMAP:
                pblock->SetValue(def.ID, t, static_cast<Texmap*>(nullptr));
                break;
            case TYPE_INT:
                pblock->SetValue(def.ID, t, def.def.i);
                break;
            // Every parameter that is not a texmap or an int is a float in this block, so the
            // float default applies.
            default:
                pblock->SetValue(def.ID, t, def.def.f);
                break;
        }
    }
    validity.SetEmpty();
}

ULONG UVJitter::LocalRequirements(int) {
    return 0;
}

AColor UVJitter::EvalColor(ShadeContext& sc) {
    return shading.EvalColor(sc, texture, this);
}

float UVJitter::EvalMono(ShadeContext& sc) {
    return ShadingCore::EvalMono(sc, this);
}

Point3 UVJitter::EvalNormalPerturb(ShadeContext& sc) {
    return shading.EvalNormalPerturb(sc, texture, this);
}

// A map whose block is gone (the hold step that made it was undone, or the block was deleted)
// has an empty slot that takes nothing.

Texmap* UVJitter::GetSubTexmap(int i) {
    // The slot reads the block directly, not the cached `texture`, so it shows an edit before the
    // next Update.
    return i == 0 && pblock ? pblock->GetTexmap(jp_texture) : nullptr;
}

void UVJitter::SetSubTexmap(int i, Texmap* m) {
    if (i == 0 && pblock) {
        // The texture parameter is not animatable, so the time given is immaterial.
        pblock->SetValue(jp_texture, 0, m);
    }
}

MSTR UVJitter::GetSubTexmapSlotName(int i, bool localized) {
    if (i != 0) {
        return MSTR();
    }
    return localized ? LoadedString(IDS_UVJITTER_TEXTURE) : MSTR(_M("Texture"));
}
