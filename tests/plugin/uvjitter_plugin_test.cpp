// KaleidraUVJitter.dlt loaded as the host loads it: one build per host version with the six
// exports, one class with its own identity and names from its own string table, beside
// Kaleidra.dlt without either file's strings or module reaching the other; and its block
// description as the host reads it.
#include <gtest/gtest.h>

#include <string>

#include "maxversion.h"
#include "tests/support/LoadedPluginFixture.h"
#include "uvjitter/UVJitterParamIDs.h"

namespace {

const std::string kUVJitterFile = "KaleidraUVJitter.dlt";

class UVJitterPluginTest : public LoadedUVJitterTest {};

}  // namespace

TEST(UVJitterPluginLoader, EachBuildLoadsInItsOwnHostWithItsOneClass) {
    struct Build {
        int year;
        ULONG version;
    };
    const Build builds[] = {
        {2022, 0x5DC03C00u}, {2023, 0x61A83E00u}, {2024, 0x65904000u}, {2025, 0x69784200u}};
    for (const Build& b : builds) {
        SCOPED_TRACE(b.year);
        const auto plugin = PluginLoader(b.year).Load(PluginPath(b.year, kUVJitterFile));
        EXPECT_EQ(plugin->Version(), b.version);
        EXPECT_EQ(plugin->Description(), L"Brindle Kaleidra UV Jitter");
        ASSERT_EQ(plugin->Classes().size(), 1u);
        ClassDesc* cd = plugin->Classes()[0];
        EXPECT_STREQ(cd->ClassName(), L"Kaleidra UV Jitter");
        EXPECT_STREQ(cd->NonLocalizedClassName(), L"Kaleidra UV Jitter");
        EXPECT_STREQ(cd->InternalName(), L"KaleidraUVJitter");
        EXPECT_TRUE(cd->ClassID() == Class_ID(0xF1ED2B76, 0x264A68E2));
        EXPECT_EQ(cd->SuperClassID(), TEXMAP_CLASS_ID);
        EXPECT_STREQ(cd->Category(), TEXMAP_CAT_COMP);
        EXPECT_EQ(cd->IsPublic(), TRUE);
        EXPECT_EQ(plugin->LibClassDesc(3), cd);
        EXPECT_EQ(cd->HInstance(), plugin->Module());

        // A build for another version is refused by this host.
        const int other = b.year == 2025 ? 2022 : b.year + 1;
        EXPECT_THROW(PluginLoader(b.year).Load(PluginPath(other, kUVJitterFile)), PluginLoadError);
    }
}

// Both files loaded together: each keeps its own module handle, string table and class, so
// neither's strings come from the other's table.
TEST(UVJitterPluginLoader, LoadsBesideKaleidraEachWithItsOwnModuleAndStrings) {
    const auto kaleidra = PluginLoader(2024).Load(PluginPath(2024));
    const auto jitter = PluginLoader(2024).Load(PluginPath(2024, kUVJitterFile));
    EXPECT_NE(kaleidra->Module(), jitter->Module());
    EXPECT_EQ(kaleidra->Description(), L"Brindle Kaleidra");
    EXPECT_EQ(jitter->Description(), L"Brindle Kaleidra UV Jitter");
    ClassDesc* multiMap = kaleidra->Classes().at(0);
    ClassDesc* uvJitter = jitter->Classes().at(0);
    EXPECT_STREQ(multiMap->ClassName(), L"Kaleidra");
    EXPECT_STREQ(uvJitter->ClassName(), L"Kaleidra UV Jitter");
    EXPECT_FALSE(multiMap->ClassID() == uvJitter->ClassID());
    EXPECT_EQ(multiMap->HInstance(), kaleidra->Module());
    EXPECT_EQ(uvJitter->HInstance(), jitter->Module());
    // The same category as the MultiMap: the browser lists both together.
    EXPECT_STREQ(uvJitter->Category(), multiMap->Category());
    EXPECT_EQ(kaleidra->Classes().size(), 1u);

    Texmap* map = static_cast<Texmap*>(uvJitter->Create(FALSE));
    ASSERT_NE(map, nullptr);
    MSTR name;
    map->GetClassName(name);
    EXPECT_EQ(name, MSTR(L"Kaleidra UV Jitter"));
    map->GetClassName(name, false);
    EXPECT_EQ(name, MSTR(L"Kaleidra UV Jitter"));
    EXPECT_EQ(map->SubAnimName(0), MSTR(L"Parameters"));
    EXPECT_EQ(map->GetSubTexmapSlotName(0, true), MSTR(L"Texture"));
    map->DeleteThis();
}

// The block as the host reads its description: every parameter by its script name, type,
// animatability, default and range.
TEST_F(UVJitterPluginTest, BlockDescribesEveryParameter) {
    ParamBlockDesc2* desc = Params();
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->int_name, L"params");
    struct Expected {
        ParamID id;
        const wchar_t* name;
        ParamType2 type;
        bool animatable;
        float def, low, high;  // as floats; ints compare exactly through them
        ControlType2 control;
    };
    const Expected expected[] = {
        {jp_key_by, L"key_by", TYPE_INT, false, 3, 0, 3, TYPE_RADIO},
        {jp_seed, L"seed", TYPE_INT, false, 12345, 1, 99999, TYPE_SPINNER},
        {jp_channel, L"channel", TYPE_INT, false, 1, 1, 99, TYPE_SPINNER},
        {jp_offset_u, L"offset_u", TYPE_FLOAT, true, 1, 0, 1, TYPE_SPINNER},
        {jp_offset_v, L"offset_v", TYPE_FLOAT, true, 1, 0, 1, TYPE_SPINNER},
        {jp_rotate, L"rotate", TYPE_FLOAT, true, 0, 0, 180, TYPE_SPINNER},
        {jp_rotate_steps, L"rotate_steps", TYPE_INT, false, 0, 0, 1, TYPE_RADIO},
        {jp_scale_min, L"scale_min", TYPE_FLOAT, true, 1, 0.01f, 100, TYPE_SPINNER},
        {jp_scale_max, L"scale_max", TYPE_FLOAT, true, 1, 0.01f, 100, TYPE_SPINNER},
        {jp_flip_u, L"flip_u", TYPE_FLOAT, true, 0, 0, 1, TYPE_SPINNER},
        {jp_flip_v, L"flip_v", TYPE_FLOAT, true, 0, 0, 1, TYPE_SPINNER},
        {jp_blend, L"blend", TYPE_INT, false, 0, 0, 1, TYPE_RADIO},
        {jp_blend_width, L"blend_width", TYPE_FLOAT, true, 0.25f, 0, 1, TYPE_SPINNER},
    };
    ASSERT_EQ(desc->Count(), 14);
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::wstring(e.name));
        const ParamDef& def = desc->GetParamDef(e.id);
        EXPECT_STREQ(def.int_name, e.name);
        EXPECT_EQ(def.type, e.type);
        EXPECT_EQ(def.IsAnimatable(), e.animatable);
        EXPECT_EQ(def.ctrl_type, e.control);
        ASSERT_TRUE(def.has_range);
        if (e.type == TYPE_INT) {
            EXPECT_EQ(def.def.i, static_cast<int>(e.def));
            EXPECT_EQ(def.range_low.i, static_cast<int>(e.low));
            EXPECT_EQ(def.range_high.i, static_cast<int>(e.high));
        } else {
            EXPECT_EQ(def.def.f, e.def);
            EXPECT_EQ(def.range_low.f, e.low);
            EXPECT_EQ(def.range_high.f, e.high);
        }
    }
    const ParamDef& texture = desc->GetParamDef(jp_texture);
    EXPECT_STREQ(texture.int_name, L"texture");
    EXPECT_EQ(texture.type, TYPE_TEXMAP);
    EXPECT_EQ(texture.ctrl_type, TYPE_TEXMAPBUTTON);
    // The radio buttons give the saved values of the key sources, rotation steps and blends.
    EXPECT_EQ(desc->GetParamDef(jp_key_by).vals, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(desc->GetParamDef(jp_rotate_steps).vals, (std::vector<int>{0, 1}));
    EXPECT_EQ(desc->GetParamDef(jp_blend).vals, (std::vector<int>{0, 1}));
}
