/*
 * Builds a parameter block descriptor from a variadic list of tags and values, checks each item,
 * and aborts at the first malformed one; afterwards it answers lookups by ID, index and internal
 * name. The constructor reads the block flags and their extra arguments first. It then reads one
 * parameter at a time (ID, name, type, flags, then tagged items up to p_end) through a DescReader
 * that wraps the va_list. Parameter definitions and their IDs sit in two parallel vectors, filled
 * in the same order. Redraw requests are queued only on the interface thread and announced to an
 * optional registered ParamMapLink.
 */
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "iparamb2.h"
#include "standin/InterfaceThread.h"
#include "standin/ParamMapLink.h"

namespace {

// Used only to convert TYPE_ANGLE values between degrees and radians.
constexpr float kPi = 3.14159265358979323846f;

// Reads a descriptor's argument list and stops the program at the first malformed item: a
// wrong descriptor is a programming error that must not reach a scene.
class DescReader {
public:
    // A null block name becomes "?" so the %ls in Fail never receives null.
    DescReader(const MCHAR* block, va_list* args) : blockName(block ? block : L"?"), ap(args) {}

    int Int() { return va_arg(*ap, int); }
    // A float passed through "..." is promoted to double, so it must be read as double and then
    // narrowed; reading it as float would be undefined.
    float Float() { return static_cast<float>(va_arg(*ap, double)); }
    const MCHAR* String() { return va_arg(*ap, const MCHAR*); }
    // Reads a whole Color by value, so the caller must pass a Color object, not three separate
    // floats.
    Color ColorValue() { return va_arg(*ap, Color); }
    void* Pointer() { return va_arg(*ap, void*); }

    // Names the parameter's ID and internal name only when they are already known; then aborts, so
    // callers need no recovery path.
    [[noreturn]] void Fail(const char* what, const ParamDef* def = nullptr) const {
        if (def && def->int_name) {
            std::fprintf(stderr, "ParamBlockDesc2 \"%ls\", parameter %d \"%ls\": %s\n", blockName,
                         def->ID, def->int_name, what);
        } else {
            std::fprintf(stderr, "ParamBlockDesc2 \"%ls\": %s\n", blockName, what);
        }
        std::abort();
    }

private:
    const MCHAR* blockName;
    va_list* ap;
};

bool IsFloatKind(ParamType2 base) {
    return base == TYPE_FLOAT || base == TYPE_ANGLE;
}

bool IsIntKind(ParamType2 base) {
    return base == TYPE_INT || base == TYPE_BOOL;
}

bool IsColorKind(ParamType2 base) {
    return base == TYPE_RGBA || base == TYPE_POINT3;
}

bool IsKnownType(int type) {
    switch (type & ~TYPE_TAB) {
        case TYPE_FLOAT:
        case TYPE_INT:
        case TYPE_RGBA:
        case TYPE_POINT3:
        case TYPE_BOOL:
        case TYPE_ANGLE:
        case TYPE_TEXMAP:
            // A base type is accepted only when, apart from TYPE_TAB, no bits are set above the
            // low byte. A listed base type with stray high bits is therefore rejected.
            return (type & ~(TYPE_TAB | 0xFF)) == 0;
        default:
            return false;
    }
}

bool IsKnownEditType(int e) {
    // Relies on the spinner edit types forming one contiguous range from EDITTYPE_INT to
    // EDITTYPE_TIME.
    return e >= EDITTYPE_INT && e <= EDITTYPE_TIME;
}

// Reads one value in the shape of the base type: float for float and angle, int for int and bool,
// Color for RGBA and Point3. Texture maps take no value.
void ReadValue(DescReader& in, ParamDef& def, PB2Value& v) {
    const ParamType2 base = def.BaseType();
    if (IsFloatKind(base)) {
        v.f = in.Float();
    } else if (IsIntKind(base)) {
        v.i = in.Int();
    } else if (IsColorKind(base)) {
        v.c = in.ColorValue();
    } else {
        in.Fail("this type takes no p_default or p_range", &def);
    }
}

void ReadControlIDs(DescReader& in, ParamDef& def, int count) {
    def.ctrl_count = count;
    // Clearing first makes a repeated p_ui replace the earlier control IDs instead of appending to
    // them.
    def.ctrl_IDs.clear();
    for (int k = 0; k < count; ++k) {
        def.ctrl_IDs.push_back(in.Int());
    }
}

// After p_ui comes the control type and then its own arguments. A spinner takes an edit type, two
// control IDs and a scale; a radio takes a count and that many IDs; a checkbox, swatch or texmap
// button takes one ID.
void ReadUI(DescReader& in, ParamDef& def) {
    const int ctrl = in.Int();
    switch (ctrl) {
        case TYPE_SPINNER: {
            const int edit = in.Int();
            if (!IsKnownEditType(edit)) {
                in.Fail("unknown spinner edit type", &def);
            }
            def.ctrl_type = TYPE_SPINNER;
            def.edit_type = static_cast<EditSpinnerType>(edit);
            ReadControlIDs(in, def, 2);
            def.scale = in.Float();
            break;
        }
        case TYPE_RADIO: {
            const int count = in.Int();
            if (count < 1 || count > 64) {
                in.Fail("a radio control needs 1 to 64 buttons", &def);
            }
            def.ctrl_type = TYPE_RADIO;
            ReadControlIDs(in, def, count);
            break;
        }
        case TYPE_SINGLECHEKBOX:
        case TYPE_COLORSWATCH:
        case TYPE_TEXMAPBUTTON:
            def.ctrl_type = static_cast<ControlType2>(ctrl);
            ReadControlIDs(in, def, 1);
            break;
        default:
            in.Fail("unknown control type after p_ui", &def);
    }
}

// Reads one parameter from its type to its p_end; the ID and name are already read.
void ReadParam(DescReader& in, ParamDef& def) {
    // Fixed order: type, the initial table size only for TYPE_TAB types, flags, local name, then
    // tagged items.
    const int type = in.Int();
    if (!IsKnownType(type)) {
        in.Fail("unknown parameter type", &def);
    }
    def.type = static_cast<ParamType2>(type);
    if (def.IsTab()) {
        def.tab_size = in.Int();
        if (def.tab_size < 0) {
            in.Fail("negative initial table size", &def);
        }
    }
    def.flags = static_cast<DWORD>(in.Int());
    def.local_name = in.Int();
    // Checked only after the flags are read, because the animatable bit comes from them.
    if (def.IsAnimatable() && def.BaseType() == TYPE_TEXMAP) {
        in.Fail("a texture map cannot be P_ANIMATABLE", &def);
    }
    // Tags may come in any order and may repeat; a later p_default or p_range overwrites the
    // earlier one.
    for (;;) {
        const int tag = in.Int();
        switch (tag) {
            case p_end:
                return;
            case p_default:
                ReadValue(in, def, def.def);
                break;
            case p_range:
                ReadValue(in, def, def.range_low);
                ReadValue(in, def, def.range_high);
                // Float and angle limits compare as floats, other types as ints. For example,
                // p_range 10.0, 0.0 aborts.
                if (IsFloatKind(def.BaseType()) ? def.range_low.f > def.range_high.f
                                                : def.range_low.i > def.range_high.i) {
                    in.Fail("p_range low limit above high limit", &def);
                }
                def.has_range = true;
                break;
            case p_ui:
                ReadUI(in, def);
                break;
            case p_vals:
                // p_vals reads exactly one int per radio button, so it needs the button count from
                // an earlier radio p_ui. With three buttons it reads three values.
                if (def.ctrl_count == 0 || def.ctrl_type != TYPE_RADIO) {
                    in.Fail("p_vals needs a TYPE_RADIO p_ui before it", &def);
                }
                def.vals.clear();
                for (int k = 0; k < def.ctrl_count; ++k) {
                    def.vals.push_back(in.Int());
                }
                break;
            default:
                // If a parameter's p_end is missing, the next parameter's ID is read here as a tag
                // and usually lands in this branch.
                in.Fail("unknown tag, or a parameter without its p_end", &def);
        }
    }
}

}  // namespace

// Maps a radio button index to its p_vals value and falls back to the index itself. With vals
// {10,20,30}, k=1 gives 20 and k=5 gives 5.
int ParamDef::RadioValue(int k) const {
    if (k >= 0 && k < static_cast<int>(vals.size())) {
        return vals[static_cast<std::size_t>(k)];
    }
    return k;
}

float ParamDef::ToStored(float entered) const {
    // Angles are stored in radians and entered in degrees: 90 becomes 90/180*pi, about 1.5708.
    // ToShown reverses this.
    return BaseType() == TYPE_ANGLE ? entered / 180.0f * kPi : entered;
}

float ParamDef::ToShown(float stored) const {
    return BaseType() == TYPE_ANGLE ? stored * 180.0f / kPi : stored;
}

ParamBlockDesc2::ParamBlockDesc2(BlockID id, const MCHAR* intName, StringResID localName,
                                 ClassDesc2* classDesc, USHORT blockFlags, ...)
    : ID(id), int_name(intName), local_name(localName), cd(classDesc), flags(blockFlags) {
    va_list ap;
    // The host's signature puts a USHORT before the variable arguments. The standard leaves
    // va_start after a promoted parameter undefined and clang warns; the compilers we build
    // with start the list after the promoted slot, which the descriptor tests check.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
    va_start(ap, blockFlags);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    DescReader in(int_name, &ap);
    // Any bit outside the four known block flags aborts before any argument is read.
    if (flags & ~(P_CLASS_PARAMS | P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION)) {
        in.Fail("unknown block flags");
    }
    // The optional block arguments follow the flags in this fixed order. P_AUTO_CONSTRUCT adds a
    // reference index, P_AUTO_UI adds five items ending in the dialog procedure pointer, and
    // P_VERSION adds a version.
    if (flags & P_AUTO_CONSTRUCT) {
        ref_no = in.Int();
        if (ref_no < 0) {
            in.Fail("negative reference index after P_AUTO_CONSTRUCT");
        }
    }
    if (flags & P_AUTO_UI) {
        dlg_template = in.Int();
        title = in.Int();
        test_flags = in.Int();
        rollup_flags = in.Int();
        dlgProc = static_cast<ParamMap2UserDlgProc*>(in.Pointer());
    }
    if (flags & P_VERSION) {
        version = static_cast<DWORD>(in.Int());
    }
    for (;;) {
        const int next = in.Int();
        if (next == p_end) {
            break;
        }
        // p_end is tested first, so the range check applies only to real IDs, which must fit in
        // 0..0x7FFF.
        if (next < 0 || next > 0x7FFF) {
            in.Fail("expected a parameter ID or the final p_end");
        }
        ParamDef def;
        def.ID = static_cast<ParamID>(next);
        def.int_name = in.String();
        if (!def.int_name || !*def.int_name) {
            in.Fail("a parameter without an internal name", &def);
        }
        // The new definition is not yet pushed, so both duplicate checks compare only against
        // earlier parameters.
        if (IDtoIndex(def.ID) >= 0) {
            in.Fail("duplicate parameter ID", &def);
        }
        if (NameToIndex(def.int_name) >= 0) {
            in.Fail("duplicate internal name", &def);
        }
        ReadParam(in, def);
        // Pushed together so an index into paramdefs is also valid for ids.
        paramdefs.push_back(def);
        ids.push_back(def.ID);
    }
    va_end(ap);
    // Registration happens only after every parameter is read, so the class descriptor never sees
    // a half-built block.
    if (cd) {
        cd->AddParamBlockDesc(this);
    }
}

ParamBlockDesc2::~ParamBlockDesc2() = default;

int ParamBlockDesc2::Count() const {
    return static_cast<int>(paramdefs.size());
}

// Linear search over ids; returns -1 when the ID is absent, which the constructor uses for its
// duplicate check.
int ParamBlockDesc2::IDtoIndex(ParamID id) const {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ParamID ParamBlockDesc2::IndextoID(int index) const {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    return paramdefs[static_cast<std::size_t>(index)].ID;
}

int ParamBlockDesc2::NameToIndex(const MCHAR* name) const {
    // A null name ends the loop at once and returns -1, so wcscmp never receives null.
    for (std::size_t i = 0; name && i < paramdefs.size(); ++i) {
        if (std::wcscmp(paramdefs[i].int_name, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ParamDef& ParamBlockDesc2::GetParamDef(ParamID id) {
    const int index = IDtoIndex(id);
    // An unknown ID aborts, because a reference result has no value to signal absence.
    if (index < 0) {
        std::fprintf(stderr, "ParamBlockDesc2 \"%ls\": no parameter with ID %d\n", int_name, id);
        std::abort();
    }
    return paramdefs[static_cast<std::size_t>(index)];
}

ParamDef& ParamBlockDesc2::GetParamDefByIndex(int index) {
    if (index < 0 || index >= Count()) {
        std::fprintf(stderr, "ParamBlockDesc2 \"%ls\": no parameter at index %d\n", int_name,
                     index);
        std::abort();
    }
    return paramdefs[static_cast<std::size_t>(index)];
}

namespace {

// More distinct pending requests than this collapse into one request to redraw everything: the
// list stays small however many changes arrive before the rollout consumes it.
constexpr std::size_t kMaxPendingUIInvalidations = 64;

bool RedrawsAll(const UIInvalidation& r) {
    // {-1,-1} is the sentinel request meaning redraw every parameter.
    return r.id == -1 && r.tabIndex == -1;
}

// The window system told about procedures and redraw requests; null while it has none.
ParamMapLink*& RegisteredLink() {
    // A function-local static, so the link starts null without depending on static initialization
    // order.
    static ParamMapLink* link = nullptr;
    return link;
}

}  // namespace

void SetParamMapLink(ParamMapLink* link) {
    RegisteredLink() = link;
}

// A rollout shows a block of the interface thread: a request from another thread concerns a
// private copy that no rollout shows, and the rollouts and their pending requests are the
// interface thread's alone.
void ParamBlockDesc2::InvalidateUI(ParamID id, int tabIndex) {
    // Requests from other threads return here, before touching the queue or the link.
    if (!OnInterfaceThread()) {
        return;
    }
    const UIInvalidation request{id, tabIndex};
    // A request is already covered when a redraw-all is pending or the same ID and table index are
    // already queued.
    const bool pending = std::any_of(
        invalidations.begin(), invalidations.end(), [&request](const UIInvalidation& r) {
            return RedrawsAll(r) || (r.id == request.id && r.tabIndex == request.tabIndex);
        });
    if (!pending) {
        // A new redraw-all, or a distinct request arriving when 64 are already queued, collapses
        // the list to a single {-1,-1}.
        if (RedrawsAll(request) || invalidations.size() >= kMaxPendingUIInvalidations) {
            invalidations.assign(1, UIInvalidation{-1, -1});
        } else {
            invalidations.push_back(request);
        }
    }
    // The link is told even when the request was already pending.
    if (ParamMapLink* link = RegisteredLink()) {
        link->UIInvalidated(this);
    }
}

const std::vector<UIInvalidation>& ParamBlockDesc2::GetUIInvalidations() const {
    return invalidations;
}

// The queue is emptied only here; InvalidateUI never removes entries, it only adds to or collapses
// them.
void ParamBlockDesc2::ClearUIInvalidations() {
    invalidations.clear();
}

void ParamBlockDesc2::SetUserDlgProc(ParamMap2UserDlgProc* proc) {
    // Forwards with map 0; since every map ID shares one procedure, the choice does not matter.
    SetUserDlgProc(0, proc);
}

// The stand-in host builds one rollout per block, so every map ID names the same one. A
// procedure attached after the rollout was built (as a map's CreateParamDlg does) still
// reaches it.
void ParamBlockDesc2::SetUserDlgProc(MapID, ParamMap2UserDlgProc* proc) {
    // Replaces the single procedure kept for all map IDs, including one given through P_AUTO_UI.
    dlgProc = proc;
    if (ParamMapLink* link = RegisteredLink()) {
        link->UserDlgProcSet(this, proc);
    }
}

ParamMap2UserDlgProc* ParamBlockDesc2::GetUserDlgProc(MapID) const {
    // Returns the same procedure whatever map ID is asked for.
    return dlgProc;
}
