// The MultiMap parameter block `params` and the class descriptor it registers with.
#include <gtest/gtest.h>

#include <vector>

#include "map/DllEntry.h"
#include "map/MultiMapClassDesc.h"
#include "map/MultiMapParams.h"
#include "resources/resource.h"
#include "standin/ModuleResources.h"
#include "tests/support/paramblock_test_support.h"

namespace {

// One parameter as saved scenes and scripts know it: its ID, internal name, type, flags, label,
// default and range. Defaults and ranges are compared as floats or ints according to the type.
// Which controls of the rollout a parameter binds to is the rollout's business (its tests click
// them).
struct Row {
    ParamID id;  // as saved: a number, never renumbered
    const wchar_t* name;
    ParamType2 type;
    DWORD flags;
    StringResID label;
    // Integer and boolean defaults are read back through a cast to int and the rest through a cast
    // to float; for the one TYPE_RGBA row the 0.5 is not read, since the test compares a fixed
    // grey of 0.5 in every channel instead.
    double def;
    // When hasRange is false, lo and hi are never compared, so those rows carry zeros.
    bool hasRange;
    double lo, hi;
};

// Every row's flags are kAnim, kVar or 0; the three table parameters are the only kVar rows.
constexpr DWORD kAnim = P_ANIMATABLE;
constexpr DWORD kVar = P_VARIABLE_SIZE;

// In definition order: 0 to 11, then 13, then 12, then 14 to 18.
// clang-format off
const std::vector<Row> kRows = {
    {0, L"submaps", TYPE_TEXMAP_TAB, kVar, IDS_KEY_MAPS, 0, false, 0, 0},
    {1, L"all_gamma", TYPE_FLOAT, kAnim, IDS_GENERAL_GAMMA, 1.0, true, 0, 100},
    {2, L"all_hue", TYPE_FLOAT, kAnim, IDS_GENERAL_HUE, 0.0, true, -360, 360},
    {3, L"all_sat", TYPE_FLOAT, kAnim, IDS_GENERAL_SATURATION, 100.0, true, 0, 10000},
    {4, L"rnd_gamma", TYPE_FLOAT, kAnim, IDS_RANDOM_GAMMA, 0.2, true, 0, 100},
    {5, L"rnd_hue", TYPE_FLOAT, kAnim, IDS_RANDOM_HUE, 15.0, true, 0, 360},
    {6, L"rnd_sat", TYPE_FLOAT, kAnim, IDS_RANDOM_SATURATION, 10.0, true, 0, 10000},
    {7, L"occ_gamma", TYPE_FLOAT, kAnim, IDS_OCCURANCE_GAMMA, 50.0, true, 0, 100},
    {8, L"occ_hue", TYPE_FLOAT, kAnim, IDS_OCCURANCE_HUE, 50.0, true, 0, 100},
    {9, L"occ_sat", TYPE_FLOAT, kAnim, IDS_OCCURANCE_SATURATION, 50.0, true, 0, 100},
    {10, L"rnd_by", TYPE_INT, 0, IDS_RANDOMIZE_BY, 0, true, 0, 2},
    {11, L"seed", TYPE_INT, kAnim, IDS_RANDOM_SEED, 12345, true, 1, 99999},
    {13, L"filtering", TYPE_INT, 0, IDS_FILTERING, 0, true, 0, 2},
    {12, L"blur", TYPE_FLOAT, kAnim, IDS_BLUR, 1.0, true, 0.01, 100},
    {14, L"sub_color", TYPE_RGBA, kAnim, IDS_SUB_COLOR, 0.5, false, 0, 0},
    {15, L"use_color", TYPE_BOOL, kAnim, IDS_USE_COLOR, 0, false, 0, 0},
    {16, L"submap_on", TYPE_BOOL_TAB, kVar, 0, 1, false, 0, 0},
    {17, L"probability", TYPE_INT_TAB, kVar, 0, 1, false, 0, 0},
    {18, L"rotate", TYPE_ANGLE, kAnim, IDS_ROTATE, 0.0, true, 0, 360},
};
// clang-format on

bool IsIntType(ParamType2 base) {
    // TYPE_BOOL is checked through the int members of the definition like TYPE_INT; every other
    // type but TYPE_RGBA, TYPE_ANGLE included, goes through the float members.
    return base == TYPE_INT || base == TYPE_BOOL;
}

// Each field of the block descriptor is pinned, including its link back to the class descriptor,
// which must list exactly one block and return it for ID 0.
TEST(MultiMapParams, TheBlockIsAutomaticWithItsRollout) {
    EXPECT_EQ(params.ID, 0);
    EXPECT_STREQ(params.int_name, L"params");
    EXPECT_EQ(params.local_name, 0);
    EXPECT_EQ(params.flags, P_AUTO_CONSTRUCT + P_AUTO_UI);
    EXPECT_EQ(params.version, 0u);
    EXPECT_EQ(params.ref_no, 0);
    EXPECT_EQ(params.dlg_template, 114);
    EXPECT_EQ(params.title, 4);
    EXPECT_EQ(params.test_flags, 0);
    EXPECT_EQ(params.rollup_flags, 0);
    EXPECT_EQ(params.dlgProc, nullptr);
    EXPECT_EQ(params.cd, GetMultiMapDesc());
    EXPECT_EQ(GetMultiMapDesc()->NumParamBlockDescs(), 1);
    EXPECT_EQ(GetMultiMapDesc()->GetParamBlockDescByID(0), &params);
}

TEST(MultiMapParams, EveryParameterIsDescribedAsTheMapExpects) {
    // Checking the count first keeps the loop's index within kRows.
    ASSERT_EQ(params.Count(), static_cast<int>(kRows.size()));
    for (int index = 0; index < params.Count(); ++index) {
        const Row& row = kRows[static_cast<std::size_t>(index)];
        SCOPED_TRACE(testing::Message() << "index " << index << ", ID " << row.id);
        // Definitions are walked by position, not by ID, so kRows must follow the block's own
        // order, with ID 13 before ID 12; the IDtoIndex check at the end of the loop ties each ID
        // to that position.
        ParamDef& def = params.GetParamDefByIndex(index);
        EXPECT_EQ(def.ID, row.id);
        EXPECT_STREQ(def.int_name, row.name);
        EXPECT_EQ(def.type, row.type);
        EXPECT_EQ(def.flags, row.flags);
        // A tab_size of 0 means each table parameter starts with no entries, as the block built
        // later confirms.
        EXPECT_EQ(def.tab_size, 0);
        EXPECT_EQ(def.local_name, row.label);
        const ParamType2 base = def.BaseType();
        if (IsIntType(base)) {
            EXPECT_EQ(def.def.i, static_cast<int>(row.def));
        } else if (base == TYPE_RGBA) {
            EXPECT_EQ(def.def.c, Color(0.5f, 0.5f, 0.5f));
        } else {
            EXPECT_EQ(def.def.f, static_cast<float>(row.def));
        }
        EXPECT_EQ(def.has_range, row.hasRange);
        // Ranges are compared in the same representation as defaults: the seed's 1 to 99999 as
        // ints, the blur's 0.01 to 100 as floats, with 0.01 cast to float on both sides.
        if (row.hasRange && IsIntType(base)) {
            EXPECT_EQ(def.range_low.i, static_cast<int>(row.lo));
            EXPECT_EQ(def.range_high.i, static_cast<int>(row.hi));
        } else if (row.hasRange) {
            EXPECT_EQ(def.range_low.f, static_cast<float>(row.lo));
            EXPECT_EQ(def.range_high.f, static_cast<float>(row.hi));
        }
        EXPECT_EQ(params.IDtoIndex(row.id), index);
    }
}

// The same swap as in kRows, stated on its own: filtering, ID 13, sits at index 12 and blur, ID
// 12, at index 13.
TEST(MultiMapParams, FilteringIsListedBeforeBlur) {
    EXPECT_EQ(params.IDtoIndex(pb_filtering), 12);
    EXPECT_EQ(params.IDtoIndex(pb_blur), 13);
}

TEST(MultiMapParams, TheHostBuildsTheBlockAsReferenceZeroAtTheDefaults) {
    RecordingOwner owner;
    // The descriptor builds the automatic block for the owner; the checks that follow require the
    // owner's reference at kMultiMapParamsRef to be that same block.
    GetMultiMapDesc()->MakeAutoParamBlocks(&owner);
    IParamBlock2* pb = owner.block;
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(owner.GetReference(kMultiMapParamsRef), pb);
    EXPECT_EQ(pb->ID(), kMultiMapParamsBlockID);
    EXPECT_EQ(pb->GetDesc(), &params);

    // All three lists start empty; they only get entries once their counts are set, as further
    // down.
    for (ParamID table : {pb_submaps, pb_submap_on, pb_probability}) {
        EXPECT_EQ(pb->Count(table), 0) << table;
    }
    EXPECT_EQ(pb->GetFloat(pb_rnd_gamma), 0.2f);
    EXPECT_EQ(pb->GetFloat(pb_rnd_hue), 15.0f);
    EXPECT_EQ(pb->GetFloat(pb_rnd_sat), 10.0f);
    EXPECT_EQ(pb->GetInt(pb_seed), 12345);
    EXPECT_EQ(pb->GetFloat(pb_rotate), 0.0f);
    EXPECT_EQ(pb->GetColor(pb_sub_color), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(pb->GetInt(pb_use_color), FALSE);

    // A map's Reset writes 0 into the random spreads; the default query still answers 0.2.
    pb->SetValue(pb_rnd_gamma, 0, 0.0f);
    // Only the stored value changes; the descriptor's defaults on the next three lines stay as
    // declared.
    EXPECT_EQ(pb->GetFloat(pb_rnd_gamma), 0.0f);
    EXPECT_EQ(params.GetParamDef(pb_rnd_gamma).def.f, 0.2f);
    EXPECT_EQ(params.GetParamDef(pb_rnd_hue).def.f, 15.0f);
    EXPECT_EQ(params.GetParamDef(pb_rnd_sat).def.f, 10.0f);

    // Growing the lists creates entries at index 1 that were never set, so they show the defaults,
    // TRUE and 1.
    pb->SetCount(pb_submap_on, 2);
    pb->SetCount(pb_probability, 2);
    EXPECT_EQ(pb->GetInt(pb_submap_on, 0, 1), TRUE);
    EXPECT_EQ(pb->GetInt(pb_probability, 0, 1), 1);
}

TEST(MultiMapParams, RotationEnteredInDegreesIsStoredInRadians) {
    RecordingOwner owner;
    GetMultiMapDesc()->MakeAutoParamBlocks(&owner);
    owner.block->SetValueEntered(pb_rotate, 0, 90.0f);
    // 90 entered degrees are stored as pi/2, about 1.5707964 radians.
    EXPECT_EQ(owner.block->GetFloat(pb_rotate), 1.5707964f);
    // An entered seed of 0 is below the range and is clamped up to its low end, 1.
    owner.block->SetValueEntered(pb_seed, 0, 0);
    EXPECT_EQ(owner.block->GetInt(pb_seed), 1) << "the seed range starts at 1";
}

TEST(MultiMapClassDescTest, IdentifiesTheMapClass) {
    ClassDesc2* cd = GetMultiMapDesc();
    EXPECT_TRUE(cd->IsPublic());
    EXPECT_EQ(cd->SuperClassID(), 0xC10u);
    EXPECT_TRUE(cd->ClassID() == Class_ID(0x55C6D763, 0xC637BB2E));
    EXPECT_STREQ(cd->InternalName(), L"Kaleidra");
    EXPECT_STREQ(cd->NonLocalizedClassName(), L"Kaleidra");
    // Category is checked against the shared constant and then by its text.
    EXPECT_EQ(cd->Category(), TEXMAP_CAT_COMP);
    EXPECT_STREQ(cd->Category(), L"Compositors");

    // anchor is a static of this binary; its address is what ModuleHandleOf is given to find the
    // handle passed to DllMain.
    static const int anchor = 0;
    // The global handle is saved and put back at the end so other tests see it unchanged; clearing
    // it in between checks that ClassName yields null without a module handle.
    const HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(cd->ClassName(), nullptr) << "no module handle, no string";
    // After the attach call the descriptor must report the same handle as the global, and the
    // class name must resolve from the string table.
    DllMain(ModuleHandleOf(&anchor), DLL_PROCESS_ATTACH, nullptr);
    EXPECT_EQ(cd->HInstance(), hInstance);
    ASSERT_NE(cd->ClassName(), nullptr);
    EXPECT_STREQ(cd->ClassName(), L"Kaleidra");
    hInstance = saved;
}

TEST(MultiMapParams, LabelsReadTheirTextsFromTheStringTable) {
    struct Label {
        ParamID id;
        const wchar_t* text;
    };
    const Label labels[] = {
        {pb_submaps, L"Key maps"},
        {pb_all_gamma, L"General Gamma"},
        {pb_all_hue, L"General Hue"},
        {pb_all_sat, L"General Saturation"},
        {pb_rnd_gamma, L"Random Gamma"},
        {pb_rnd_hue, L"Random Hue"},
        {pb_rnd_sat, L"Random Saturation"},
        {pb_occ_gamma, L"Occurance Gamma"},
        {pb_occ_hue, L"Occurance Hue"},
        {pb_occ_sat, L"Occurance Saturation"},
        {pb_rnd_by, L"Randomize by"},
        {pb_seed, L"Random seed"},
        {pb_filtering, L"Filtering"},
        {pb_blur, L"Blur"},
        {pb_sub_color, L"Sub-texture Color"},
        {pb_use_color, L"Use Color"},
        {pb_rotate, L"Rotate"},
    };
    // The same anchor is used as in the class descriptor test; the attach call gives GetString a
    // module to read the string table from.
    static const int anchor = 0;
    const HINSTANCE saved = hInstance;
    DllMain(ModuleHandleOf(&anchor), DLL_PROCESS_ATTACH, nullptr);
    for (const Label& label : labels) {
        // Each label is an ID in the string table; a null text means the ID resolves to nothing.
        const MCHAR* text = GetString(params.GetParamDef(label.id).local_name);
        ASSERT_NE(text, nullptr) << label.id;
        EXPECT_STREQ(text, label.text) << label.id;
    }
    // The two parallel lists have no label.
    EXPECT_EQ(params.GetParamDef(pb_submap_on).local_name, 0);
    EXPECT_EQ(params.GetParamDef(pb_probability).local_name, 0);
    // Puts back the handle saved before the attach call.
    hInstance = saved;
}

}  // namespace
