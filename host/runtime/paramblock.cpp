#include <algorithm>

#include "hold.h"
#include "host/runtime/keytrack.h"
#include "imtl.h"
#include "iparamb2.h"
#include "standin/ReferenceChains.h"
#include "standin/UndoStack.h"

namespace {

// What kind of value a call passes: it must match the parameter's base type.
enum class Kind { Float, Int, Color, Texmap };

Kind KindOf(ParamType2 base) {
    switch (base) {
        case TYPE_INT:
        case TYPE_BOOL:
            return Kind::Int;
        case TYPE_RGBA:
        case TYPE_POINT3:
            return Kind::Color;
        case TYPE_TEXMAP:
            return Kind::Texmap;
        default:
            return Kind::Float;
    }
}

// One value of a parameter (the only one of a non-table, one entry of a table).
struct ParamEntry {
    PB2Value value;
    KeyTrack keys;
    RefTargetHandle ref = nullptr;
};

class ParamBlock2 : public IParamBlock2 {
public:
    ParamBlock2(ParamBlockDesc2* d, ReferenceMaker* o) : desc(d), owner(o) {
        params.resize(static_cast<std::size_t>(desc->Count()));
        heldMaps.resize(params.size());
        for (int p = 0; p < desc->Count(); ++p) {
            const ParamDef& def = desc->GetParamDefByIndex(p);
            params[static_cast<std::size_t>(p)].assign(
                static_cast<std::size_t>(def.IsTab() ? def.tab_size : 1), DefaultEntry(def));
        }
    }
    ~ParamBlock2() override { DeleteAllRefsFromMe(); }

    // Identity.
    Class_ID ClassID() override { return Class_ID(PARAMETER_BLOCK2_CLASS_ID, 0); }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
    void GetClassName(MSTR& s, bool) const override { s = _M("ParamBlock2"); }

    BlockID ID() override { return desc->ID; }
    ParamBlockDesc2* GetDesc() override { return desc; }
    int NumParams() override { return desc->Count(); }

    // A block made by Clone has no owner until a maker installs it; an owner that drops the
    // block stops being its owner (Undo may install it again).
    void RefAdded(RefMakerHandle rm) override {
        if (!owner) {
            owner = rm;
        }
    }
    void RefDeleted(ReferenceMaker* oldOwner) override {
        if (owner == oldOwner) {
            owner = nullptr;
        }
    }

    RefTargetHandle Clone(RemapDir& remap) override;

    // Puts a parameter's entries back to `target` (undo and redo of a recorded edit) and sends
    // the messages of the original edit. Texture-map entries change through ReplaceReference.
    // While a step is undone or redone the messages wait until every record of the step is
    // restored: a block whose lists several records restore is announced once, whole, so
    // that whoever refreshes on the first message never sees one list restored and another
    // not yet.
    void RestoreEntries(ParamID id, int tabIndex, bool structural,
                        const std::vector<ParamEntry>& target);
    const std::vector<ParamEntry>* EntriesOf(ParamID id) { return Entries(id); }
    // The record that edits of parameter id merge into while their hold is open; null when
    // the next edit needs a record of its own.
    RestoreObj* OpenRecord(ParamID id);
    // A record of this block was accepted or died: later edits get records of their own.
    void ForgetOpenRecord(const RestoreObj* record);
    void ForgetOpenRecordsOf(ParamID id);
    ReferenceMaker* GetOwner() override { return owner; }
    ParamType2 GetParameterType(ParamID id) override {
        const int p = desc->IDtoIndex(id);
        return p < 0 ? TYPE_FLOAT : desc->GetParamDefByIndex(p).type;
    }

    // References: the texture-map entries, parameter by parameter in definition order.
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&,
                               RefMessage message, BOOL) override;

    BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& valid, int tabIndex) override {
        PB2Value r;
        if (!Read(id, t, Kind::Float, valid, tabIndex, r)) {
            return FALSE;
        }
        v = r.f;
        return TRUE;
    }
    BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& valid, int tabIndex) override {
        PB2Value r;
        if (!Read(id, t, Kind::Int, valid, tabIndex, r)) {
            return FALSE;
        }
        v = r.i;
        return TRUE;
    }
    BOOL GetValue(ParamID id, TimeValue t, Color& v, Interval& valid, int tabIndex) override {
        PB2Value r;
        if (!Read(id, t, Kind::Color, valid, tabIndex, r)) {
            return FALSE;
        }
        v = r.c;
        return TRUE;
    }
    BOOL GetValue(ParamID id, TimeValue t, Point3& v, Interval& valid, int tabIndex) override {
        Color c;
        if (!GetValue(id, t, c, valid, tabIndex)) {
            return FALSE;
        }
        v = Point3(c.r, c.g, c.b);
        return TRUE;
    }
    BOOL GetValue(ParamID id, TimeValue, Texmap*& v, Interval&, int tabIndex) override {
        ParamEntry* e = Find(id, tabIndex, Kind::Texmap);
        if (!e) {
            return FALSE;
        }
        v = dynamic_cast<Texmap*>(e->ref);
        return TRUE;
    }

    BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex) override {
        PB2Value value;
        value.f = v;
        return Write(id, t, Kind::Float, value, tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex) override {
        PB2Value value;
        value.i = v;
        return Write(id, t, Kind::Int, value, tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, const Color& v, int tabIndex) override {
        PB2Value value;
        value.c = v;
        return Write(id, t, Kind::Color, value, tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, const Point3& v, int tabIndex) override {
        return SetValue(id, t, Color(v), tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, Texmap* v, int tabIndex) override;

    float GetFloat(ParamID id, TimeValue t, int tabIndex) override {
        float v = 0.0f;
        Interval valid;
        return GetValue(id, t, v, valid, tabIndex) ? v : 0.0f;
    }
    int GetInt(ParamID id, TimeValue t, int tabIndex) override {
        int v = 0;
        Interval valid;
        return GetValue(id, t, v, valid, tabIndex) ? v : 0;
    }
    Color GetColor(ParamID id, TimeValue t, int tabIndex) override {
        Color v(0.0f, 0.0f, 0.0f);
        Interval valid;
        return GetValue(id, t, v, valid, tabIndex) ? v : Color(0.0f, 0.0f, 0.0f);
    }
    Texmap* GetTexmap(ParamID id, TimeValue t, int tabIndex) override {
        Texmap* v = nullptr;
        Interval valid;
        return GetValue(id, t, v, valid, tabIndex) ? v : nullptr;
    }

    int Count(ParamID id) override {
        std::vector<ParamEntry>* table = Table(id);
        return table ? static_cast<int>(table->size()) : 0;
    }
    void SetCount(ParamID id, int n) override;
    void ZeroCount(ParamID id) override { SetCount(id, 0); }
    int Delete(ParamID id, int start, int num) override;
    int Append(ParamID id, int num, Texmap** el, int allocExtra) override {
        Reserve(id, num, allocExtra);
        return Insert(id, Count(id), num, el);
    }
    int Append(ParamID id, int num, float* el, int allocExtra) override {
        Reserve(id, num, allocExtra);
        return Insert(id, Count(id), num, el);
    }
    int Append(ParamID id, int num, int* el, int allocExtra) override {
        Reserve(id, num, allocExtra);
        return Insert(id, Count(id), num, el);
    }
    int Insert(ParamID id, int at, int num, Texmap** el) override;
    int Insert(ParamID id, int at, int num, float* el) override;
    int Insert(ParamID id, int at, int num, int* el) override;
    int Resize(ParamID id, int num) override {
        std::vector<ParamEntry>* table = Table(id);
        if (!table) {
            return -1;
        }
        table->reserve(static_cast<std::size_t>(std::max(num, 0)));
        return static_cast<int>(table->capacity());
    }
    void Shrink(ParamID id) override {
        if (std::vector<ParamEntry>* table = Table(id)) {
            table->shrink_to_fit();
        }
    }

    ParamID LastNotifyParamID() override { return lastNotifyID; }
    ParamID LastNotifyParamID(int& tabIndex) override;

    BOOL SetKey(ParamID id, TimeValue t, float v, int tabIndex) override {
        PB2Value value;
        value.f = v;
        return Key(id, t, Kind::Float, value, tabIndex);
    }
    BOOL SetKey(ParamID id, TimeValue t, int v, int tabIndex) override {
        PB2Value value;
        value.i = v;
        return Key(id, t, Kind::Int, value, tabIndex);
    }
    BOOL SetKey(ParamID id, TimeValue t, const Color& v, int tabIndex) override {
        PB2Value value;
        value.c = v;
        return Key(id, t, Kind::Color, value, tabIndex);
    }
    int NumKeys(ParamID id, int tabIndex) override {
        const ParamEntry* e = FindAny(id, tabIndex);
        return e ? e->keys.Count() : 0;
    }
    TimeValue GetKeyTime(ParamID id, int k, int tabIndex) override {
        const ParamEntry* e = FindAny(id, tabIndex);
        return e ? e->keys.KeyTime(k) : TIME_NegInfinity;
    }
    BOOL DeleteKeys(ParamID id, TimeValue t, int tabIndex) override;

private:
    static ParamEntry DefaultEntry(const ParamDef& def) {
        ParamEntry e;
        e.value = def.def;
        e.value.f = def.ToStored(def.def.f);
        return e;
    }

    const ParamDef* Def(ParamID id) {
        const int p = desc->IDtoIndex(id);
        return p < 0 ? nullptr : &desc->GetParamDefByIndex(p);
    }
    std::vector<ParamEntry>* Entries(ParamID id) {
        const int p = desc->IDtoIndex(id);
        return p < 0 ? nullptr : &params[static_cast<std::size_t>(p)];
    }
    std::vector<ParamEntry>* Table(ParamID id) {
        const ParamDef* def = Def(id);
        return def && def->IsTab() ? Entries(id) : nullptr;
    }
    // The entry addressed by id and tabIndex, whatever its kind; null when there is none.
    ParamEntry* FindAny(ParamID id, int tabIndex) {
        const int p = desc->IDtoIndex(id);
        return p < 0 ? nullptr : EntryAt(p, tabIndex);
    }
    // The entry when the parameter holds values of `kind`. Every read asks this.
    ParamEntry* Find(ParamID id, int tabIndex, Kind kind) {
        const int p = desc->IDtoIndex(id);
        return p >= 0 && KindOf(desc->GetParamDefByIndex(p).BaseType()) == kind
                   ? EntryAt(p, tabIndex)
                   : nullptr;
    }
    // Entry tabIndex of the parameter at index p (its only entry when it is no table).
    ParamEntry* EntryAt(int p, int tabIndex) {
        std::vector<ParamEntry>& entries = params[static_cast<std::size_t>(p)];
        if (!desc->GetParamDefByIndex(p).IsTab()) {
            return &entries.front();
        }
        if (tabIndex < 0 || tabIndex >= static_cast<int>(entries.size())) {
            return nullptr;
        }
        return &entries[static_cast<std::size_t>(tabIndex)];
    }

    // True when the block cannot refer to map: map refers to the block, directly or through
    // others (its owner, say), or the chain of references through the block would grow longer
    // than the host allows. Asked before an edit, so that a refused map changes nothing.
    bool Refuses(Texmap* map) {
        return map && (map->TestForLoop(FOREVER, this) != REF_SUCCEED ||
                       ReferenceChains::Test(map, this) != REF_SUCCEED);
    }

    // The room Append asks for: num entries more and allocExtra beyond them, when the table
    // has less. Without extra room asked for, a table grows as a vector does, so that appending
    // one entry at a time costs the same per entry however long the table.
    void Reserve(ParamID id, int num, int allocExtra) {
        if (allocExtra > 0) {
            Resize(id, Count(id) + num + allocExtra);
        }
    }

    int RefIndex(ParamID id, int tabIndex);
    // The entry of reference i; id and tabIndex name it, param is its parameter's index.
    ParamEntry* RefEntry(int i, ParamID* id = nullptr, int* tabIndex = nullptr,
                         int* param = nullptr);

    bool Read(ParamID id, TimeValue t, Kind kind, Interval& valid, int tabIndex, PB2Value& out);
    BOOL Write(ParamID id, TimeValue t, Kind kind, const PB2Value& v, int tabIndex);
    BOOL Key(ParamID id, TimeValue t, Kind kind, const PB2Value& v, int tabIndex);
    template <class T>
    int InsertEntries(ParamID id, int at, int num, const T* el, Kind kind);
    void ReleaseRefs(ParamID id, int start, int num);
    // Runs `change` on parameter id's entries. While theHold.Holding() it records the entries
    // before and after (the record holds the maps they name); recording is suspended during
    // the change itself, whose own reference replacements the record covers. The caller sends
    // the messages afterwards, so edits made in answer to them are recorded after this one.
    template <class Change>
    void Recorded(ParamID id, int tabIndex, bool structural, Change change);

    // Messages carry the parameter they are about; a suspended message changes nothing.
    void Announce(ParamID id, int tabIndex, RefMessage message, BOOL propagate = TRUE);
    void NotifyChange(ParamID id, int tabIndex) { Announce(id, tabIndex, REFMSG_CHANGE); }
    void NotifyStructure(ParamID id) {
        Announce(id, -1, REFMSG_SUBANIM_STRUCTURE_CHANGED, FALSE);
        Announce(id, -1, REFMSG_CHANGE);
    }

    ParamBlockDesc2* desc;
    ReferenceMaker* owner;
    // Entries of each parameter, in the descriptor's index order.
    std::vector<std::vector<ParamEntry>> params;
    // The maps each parameter's entries hold, by the parameter's index, kept by SetReference:
    // a message from a sub-map finds its parameter without a walk over every entry.
    std::vector<RefList<ReferenceTarget>> heldMaps;
    // Sends the messages of the parameters restored since the step began (RestoreEntries).
    void AnnounceRestored();

    // An edit's record per parameter while its hold is open, and its place among the hold's
    // records (standin/UndoStack.h): further edits of that parameter in the same hold change
    // what the record restores instead of adding a record each, so that a hold of a thousand
    // appends keeps one copy of the list before and one after, not a thousand.
    struct OpenRecordEntry {
        ParamID id;
        RestoreObj* record;
        std::size_t place;
    };
    std::vector<OpenRecordEntry> openRecords;
    // Parameters restored in the step under way, each once: structural when any of its
    // restores was, its entry's index when every restore named the same one, else -1.
    struct RestoredParam {
        ParamID id;
        int tabIndex;
        bool structural;
    };
    std::vector<RestoredParam> restored;

    ParamID lastNotifyID = -1;
    int lastNotifyTab = -1;
    // After a message from a sub-map: the map, whose entry is looked up only when asked for
    // (kTabNotLookedUp until then).
    static constexpr int kTabNotLookedUp = -2;
    RefTargetHandle lastNotifyMap = nullptr;
};

int ParamBlock2::NumRefs() {
    int n = 0;
    for (int p = 0; p < desc->Count(); ++p) {
        if (desc->GetParamDefByIndex(p).BaseType() == TYPE_TEXMAP) {
            n += static_cast<int>(params[static_cast<std::size_t>(p)].size());
        }
    }
    return n;
}

ParamEntry* ParamBlock2::RefEntry(int i, ParamID* id, int* tabIndex, int* param) {
    if (i < 0) {
        return nullptr;
    }
    for (int p = 0; p < desc->Count(); ++p) {
        const ParamDef& def = desc->GetParamDefByIndex(p);
        if (def.BaseType() != TYPE_TEXMAP) {
            continue;
        }
        std::vector<ParamEntry>& entries = params[static_cast<std::size_t>(p)];
        if (i < static_cast<int>(entries.size())) {
            if (id) {
                *id = def.ID;
            }
            if (tabIndex) {
                *tabIndex = def.IsTab() ? i : 0;
            }
            if (param) {
                *param = p;
            }
            return &entries[static_cast<std::size_t>(i)];
        }
        i -= static_cast<int>(entries.size());
    }
    return nullptr;
}

int ParamBlock2::RefIndex(ParamID id, int tabIndex) {
    int base = 0;
    for (int p = 0; p < desc->Count(); ++p) {
        const ParamDef& def = desc->GetParamDefByIndex(p);
        if (def.BaseType() != TYPE_TEXMAP) {
            continue;
        }
        if (def.ID == id) {
            return base + (def.IsTab() ? tabIndex : 0);
        }
        base += static_cast<int>(params[static_cast<std::size_t>(p)].size());
    }
    return -1;
}

RefTargetHandle ParamBlock2::GetReference(int i) {
    ParamEntry* e = RefEntry(i);
    return e ? e->ref : nullptr;
}

void ParamBlock2::SetReference(int i, RefTargetHandle rtarg) {
    int p = 0;
    if (ParamEntry* e = RefEntry(i, nullptr, nullptr, &p)) {
        RefList<ReferenceTarget>& held = heldMaps[static_cast<std::size_t>(p)];
        if (e->ref) {
            held.Remove(e->ref);
        }
        e->ref = rtarg;
        if (rtarg) {
            held.Add(rtarg);
        }
    }
}

ParamID ParamBlock2::LastNotifyParamID(int& tabIndex) {
    if (lastNotifyTab == kTabNotLookedUp) {
        // The first entry of the parameter holding the map, if it still does.
        lastNotifyTab = -1;
        const std::vector<ParamEntry>* entries = Entries(lastNotifyID);
        for (std::size_t k = 0; entries && k < entries->size(); ++k) {
            if ((*entries)[k].ref == lastNotifyMap) {
                lastNotifyTab = static_cast<int>(k);
                break;
            }
        }
    }
    tabIndex = lastNotifyTab;
    return lastNotifyID;
}

// A change inside a sub-map is a change of the parameter holding it; the message then goes on
// to the owner with the block as its target.
//
// REFMSG_REF_DELETED from the owner (the host hands it to the owner's blocks when a maker
// dropped its reference to the owner, see ref.h) goes on to the block's dependents, the owner
// first, naming the block.
RefResult ParamBlock2::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&,
                                        RefMessage message, BOOL) {
    if (message == REFMSG_REF_DELETED && hTarget && hTarget == owner) {
        NotifyDependents(FOREVER, PART_ALL, REFMSG_REF_DELETED, NOTIFY_ALL, FALSE);
        return REF_SUCCEED;
    }
    if (message != REFMSG_CHANGE) {
        return REF_SUCCEED;
    }
    for (std::size_t p = 0; p < heldMaps.size(); ++p) {
        if (hTarget && heldMaps[p].Contains(hTarget)) {
            const ParamDef& def = desc->GetParamDefByIndex(static_cast<int>(p));
            lastNotifyID = def.ID;
            lastNotifyTab = def.IsTab() ? kTabNotLookedUp : 0;
            lastNotifyMap = hTarget;
            break;
        }
    }
    return REF_SUCCEED;
}

bool ParamBlock2::Read(ParamID id, TimeValue t, Kind kind, Interval& valid, int tabIndex,
                       PB2Value& out) {
    ParamEntry* e = Find(id, tabIndex, kind);
    if (!e) {
        return false;
    }
    if (e->keys.Empty()) {
        out = e->value;
        return true;
    }
    const ParamType2 base = Def(id)->BaseType();
    out = e->keys.Value(t, base);
    valid &= e->keys.Validity(t, base);
    return true;
}

// In animate mode the first key of a parameter animated away from time 0 comes with a key at
// 0 holding the value it had, so that the animation starts from it.
BOOL ParamBlock2::Write(ParamID id, TimeValue t, Kind kind, const PB2Value& v, int tabIndex) {
    ParamEntry* e = Find(id, tabIndex, kind);
    if (!e) {
        return FALSE;
    }
    const ParamDef* def = Def(id);
    const ParamType2 base = def->BaseType();
    Recorded(id, tabIndex, false, [&] {
        if (def->IsAnimatable() && Animating()) {
            if (e->keys.Empty() && t != 0) {
                e->keys.SetKey(0, e->value);
            }
            e->keys.SetKey(t, v);
        } else if (!e->keys.Empty()) {
            if (base == TYPE_BOOL) {
                e->keys.SetAll(v);
            } else {
                e->keys.Offset(e->keys.Value(t, base), v, base);
            }
        } else {
            e->value = v;
        }
    });
    NotifyChange(id, tabIndex);
    return TRUE;
}

BOOL ParamBlock2::Key(ParamID id, TimeValue t, Kind kind, const PB2Value& v, int tabIndex) {
    ParamEntry* e = Find(id, tabIndex, kind);
    if (!e || !Def(id)->IsAnimatable()) {
        return FALSE;
    }
    Recorded(id, tabIndex, false, [&] { e->keys.SetKey(t, v); });
    NotifyChange(id, tabIndex);
    return TRUE;
}

BOOL ParamBlock2::DeleteKeys(ParamID id, TimeValue t, int tabIndex) {
    ParamEntry* e = FindAny(id, tabIndex);
    if (!e || e->keys.Empty()) {
        return FALSE;
    }
    Recorded(id, tabIndex, false, [&] {
        e->value = e->keys.Value(t, Def(id)->BaseType());
        e->keys.Clear();
    });
    NotifyChange(id, tabIndex);
    return TRUE;
}

BOOL ParamBlock2::SetValue(ParamID id, TimeValue, Texmap* v, int tabIndex) {
    if (!Find(id, tabIndex, Kind::Texmap) || Refuses(v)) {
        return FALSE;
    }
    Recorded(id, tabIndex, false, [&] { ReplaceReference(RefIndex(id, tabIndex), v); });
    NotifyChange(id, tabIndex);
    return TRUE;
}

void ParamBlock2::ReleaseRefs(ParamID id, int start, int num) {
    const ParamDef* def = Def(id);
    if (!def || def->BaseType() != TYPE_TEXMAP) {
        return;
    }
    for (int k = start; k < start + num; ++k) {
        const int ref = RefIndex(id, k);
        if (GetReference(ref)) {
            DeleteReference(ref);
        }
    }
}

void ParamBlock2::SetCount(ParamID id, int n) {
    std::vector<ParamEntry>* table = Table(id);
    const int count = table ? static_cast<int>(table->size()) : 0;
    if (!table || n < 0 || n == count) {
        return;
    }
    Recorded(id, -1, true, [&] {
        if (n < count) {
            ReleaseRefs(id, n, count - n);
            table->resize(static_cast<std::size_t>(n));
        } else {
            table->resize(static_cast<std::size_t>(n), DefaultEntry(*Def(id)));
        }
    });
    NotifyStructure(id);
}

int ParamBlock2::Delete(ParamID id, int start, int num) {
    std::vector<ParamEntry>* table = Table(id);
    const int count = table ? static_cast<int>(table->size()) : 0;
    if (!table || start < 0 || start >= count || num <= 0) {
        return -1;
    }
    num = std::min(num, count - start);
    Recorded(id, -1, true, [&] {
        ReleaseRefs(id, start, num);
        table->erase(table->begin() + start, table->begin() + start + num);
    });
    NotifyStructure(id);
    return static_cast<int>(table->size());
}

template <class T>
int ParamBlock2::InsertEntries(ParamID id, int at, int num, const T* el, Kind kind) {
    std::vector<ParamEntry>* table = Table(id);
    const ParamDef* def = Def(id);
    if (!table || KindOf(def->BaseType()) != kind || at < 0 ||
        at > static_cast<int>(table->size()) || num <= 0) {
        return -1;
    }
    if constexpr (std::is_same<T, Texmap*>::value) {
        for (int k = 0; el && k < num; ++k) {
            if (Refuses(el[k])) {
                return -1;
            }
        }
    }
    std::vector<ParamEntry> added(static_cast<std::size_t>(num), DefaultEntry(*def));
    for (int k = 0; el && kind != Kind::Texmap && k < num; ++k) {
        PB2Value& v = added[static_cast<std::size_t>(k)].value;
        if constexpr (std::is_same<T, float>::value) {
            v.f = el[k];
        } else if constexpr (std::is_same<T, int>::value) {
            v.i = el[k];
        }
    }
    Recorded(id, -1, true, [&] {
        table->insert(table->begin() + at, added.begin(), added.end());
        if constexpr (std::is_same<T, Texmap*>::value) {
            for (int k = 0; el && k < num; ++k) {
                if (el[k]) {
                    ReplaceReference(RefIndex(id, at + k), el[k]);
                }
            }
        }
    });
    NotifyStructure(id);
    return at;
}

int ParamBlock2::Insert(ParamID id, int at, int num, Texmap** el) {
    return InsertEntries<Texmap*>(id, at, num, el, Kind::Texmap);
}

int ParamBlock2::Insert(ParamID id, int at, int num, float* el) {
    return InsertEntries<float>(id, at, num, el, Kind::Float);
}

int ParamBlock2::Insert(ParamID id, int at, int num, int* el) {
    return InsertEntries<int>(id, at, num, el, Kind::Int);
}

// True when an edit left a parameter's entries as they were (values, keys, maps and count).
bool SameEntries(const std::vector<ParamEntry>& a, const std::vector<ParamEntry>& b,
                 ParamType2 base) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [base](const ParamEntry& x, const ParamEntry& y) {
                          return x.ref == y.ref && SameValue(x.value, y.value, base) &&
                                 x.keys.SameKeys(y.keys, base);
                      });
}

// Undo record of the edits of one parameter within one hold: its entries before the first and
// after the last (values, keys, maps). What it restores on Redo is taken when the hold is
// accepted, so that further edits of the parameter in the same hold merge into it. The
// HeldRefs keep the block and every map named on either side alive while the record lives.
class ParamRestore : public RestoreObj {
public:
    ParamRestore(ParamBlock2* b, ParamID param, int tab, bool structuralEdit,
                 const std::vector<ParamEntry>& entries)
        : block(b), id(param), tabIndex(tab), structural(structuralEdit), before(entries) {
        HoldMaps(before);
    }
    ~ParamRestore() override {
        if (auto* b = static_cast<ParamBlock2*>(block.Get())) {
            b->ForgetOpenRecord(this);
        }
    }
    ParamRestore(const ParamRestore&) = delete;
    ParamRestore& operator=(const ParamRestore&) = delete;

    const std::vector<ParamEntry>& Before() const { return before; }
    // Another edit of the parameter in the same hold: the messages of an undo or redo cover
    // both.
    void Merge(int tab, bool structuralEdit) {
        if (tab != tabIndex) {
            tabIndex = -1;
        }
        structural = structural || structuralEdit;
    }
    void EndHold() override {
        if (auto* b = static_cast<ParamBlock2*>(block.Get())) {
            b->ForgetOpenRecord(this);
            if (const std::vector<ParamEntry>* now = b->EntriesOf(id)) {
                after = *now;
                HoldMaps(after);
            }
        }
    }
    void Restore(int) override { Put(before); }
    void Redo() override { Put(after); }
    int Size() override {
        return static_cast<int>((before.size() + after.size()) * sizeof(ParamEntry));
    }
    MSTR Description() override { return MSTR(_M("Parameter change")); }

private:
    void HoldMaps(const std::vector<ParamEntry>& entries) {
        for (const ParamEntry& e : entries) {
            if (e.ref) {
                maps.emplace_back(e.ref);
            }
        }
    }
    void Put(const std::vector<ParamEntry>& entries) {
        if (auto* b = static_cast<ParamBlock2*>(block.Get())) {
            b->RestoreEntries(id, tabIndex, structural, entries);
        }
    }

    HeldRef block;
    ParamID id;
    int tabIndex;
    bool structural;
    std::vector<ParamEntry> before;
    std::vector<ParamEntry> after;
    std::vector<HeldRef> maps;
};

template <class Change>
void ParamBlock2::Recorded(ParamID id, int tabIndex, bool structural, Change change) {
    if (!theHold.Holding()) {
        change();
        return;
    }
    if (auto* open = static_cast<ParamRestore*>(OpenRecord(id))) {
        theHold.Suspend();
        change();
        theHold.Resume();
        open->Merge(tabIndex, structural);
        return;
    }
    // Made before the change, so that the maps it drops are held while they are dropped.
    auto* record = new ParamRestore(this, id, tabIndex, structural, *Entries(id));
    theHold.Suspend();
    change();
    theHold.Resume();
    // An edit that changed nothing (a value set to what it was) is nothing to undo: no record,
    // so that a step of such edits is not pushed and the redo history stays.
    if (SameEntries(record->Before(), *Entries(id), Def(id)->BaseType())) {
        delete record;
        return;
    }
    const std::size_t place = NextHoldRecordPlace();
    if (theHold.Put(record)) {
        // Only the newest record of a parameter takes merges: its Redo comes last.
        ForgetOpenRecordsOf(id);
        openRecords.push_back({id, record, place});
    }
}

RestoreObj* ParamBlock2::OpenRecord(ParamID id) {
    for (const OpenRecordEntry& open : openRecords) {
        if (open.id == id) {
            return RecordedInInnermostHold(open.place, open.record) ? open.record : nullptr;
        }
    }
    return nullptr;
}

void ParamBlock2::ForgetOpenRecordsOf(ParamID id) {
    openRecords.erase(std::remove_if(openRecords.begin(), openRecords.end(),
                                     [id](const OpenRecordEntry& open) { return open.id == id; }),
                      openRecords.end());
}

void ParamBlock2::ForgetOpenRecord(const RestoreObj* record) {
    openRecords.erase(
        std::remove_if(openRecords.begin(), openRecords.end(),
                       [record](const OpenRecordEntry& open) { return open.record == record; }),
        openRecords.end());
}

// Maps go first where the entries differ (slot by slot, as far as both sides reach), then the
// entries take the target's values and keys and its count, then the maps of new entries come.
void ParamBlock2::RestoreEntries(ParamID id, int tabIndex, bool structural,
                                 const std::vector<ParamEntry>& target) {
    std::vector<ParamEntry>* entries = Entries(id);
    if (!entries) {
        return;
    }
    const bool maps = Def(id)->BaseType() == TYPE_TEXMAP;
    const std::size_t count = entries->size();
    if (maps) {
        for (std::size_t k = 0; k < count; ++k) {
            RefTargetHandle want = k < target.size() ? target[k].ref : nullptr;
            if ((*entries)[k].ref != want) {
                ReplaceReference(RefIndex(id, static_cast<int>(k)), want);
            }
        }
    }
    std::vector<ParamEntry> next = target;
    for (std::size_t k = 0; k < next.size(); ++k) {
        next[k].ref = k < count ? (*entries)[k].ref : nullptr;
    }
    *entries = std::move(next);
    if (maps) {
        for (std::size_t k = count; k < target.size(); ++k) {
            if (target[k].ref) {
                ReplaceReference(RefIndex(id, static_cast<int>(k)), target[k].ref);
            }
        }
    }
    int isUndo = 0;
    if (!theHold.Restoring(isUndo) && !theHold.Redoing()) {
        if (structural) {
            NotifyStructure(id);
        } else {
            NotifyChange(id, tabIndex);
        }
        return;
    }
    const auto same = std::find_if(restored.begin(), restored.end(),
                                   [id](const RestoredParam& r) { return r.id == id; });
    if (same != restored.end()) {
        same->structural = same->structural || structural;
        if (same->tabIndex != tabIndex) {
            same->tabIndex = -1;
        }
        return;  // its messages are on their way
    }
    restored.push_back({id, tabIndex, structural});
    if (restored.size() == 1) {
        AfterRecordsRestored([held = HeldRef(this)] {
            if (auto* b = static_cast<ParamBlock2*>(held.Get())) {
                b->AnnounceRestored();
            }
        });
    }
}

// Every structure message first, then the change messages: a dependent that rebuilds on one
// has done so before anyone refreshes on a change.
void ParamBlock2::AnnounceRestored() {
    std::vector<RestoredParam> done;
    done.swap(restored);
    for (const RestoredParam& r : done) {
        if (r.structural) {
            Announce(r.id, -1, REFMSG_SUBANIM_STRUCTURE_CHANGED, FALSE);
        }
    }
    for (const RestoredParam& r : done) {
        NotifyChange(r.id, r.structural ? -1 : r.tabIndex);
    }
}

// Values and keys are copied; maps are cloned through remap, so that a map reached twice in one
// clone operation is cloned once. The clone's owner is whoever installs it first.
RefTargetHandle ParamBlock2::Clone(RemapDir& remap) {
    auto* clone = new ParamBlock2(desc, nullptr);
    clone->params = params;
    for (std::vector<ParamEntry>& entries : clone->params) {
        for (ParamEntry& e : entries) {
            e.ref = nullptr;
        }
    }
    for (int i = 0; i < NumRefs(); ++i) {
        if (RefTargetHandle ref = GetReference(i)) {
            clone->ReplaceReference(i, remap.CloneRef(ref));
        }
    }
    BaseClone(this, clone, remap);
    return clone;
}

void ParamBlock2::Announce(ParamID id, int tabIndex, RefMessage message, BOOL propagate) {
    if (RefMsgsDisabled()) {
        return;
    }
    lastNotifyID = id;
    lastNotifyTab = tabIndex;
    NotifyDependents(FOREVER, PART_ALL, message, NOTIFY_ALL, propagate);
}

}  // namespace

IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* owner) {
    return pdesc ? new ParamBlock2(pdesc, owner) : nullptr;
}
