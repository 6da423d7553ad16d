// The UV Jitter map's frame update, linked directly: the block read into the settings snapshot
// at the frame's time, the validity of animated values and of the texture, values a scene file
// can hold outside their range, and a change of the block that makes the next update read again.
#include <gtest/gtest.h>

#include "host/classes/SolidColorMap.h"
#include "uvjitter/UVJitter.h"

namespace {

// A texture whose value holds only for [from, to], counting its updates.
class ShortLivedMap : public SolidColorMap {
public:
    ShortLivedMap(TimeValue from, TimeValue to) : holds(from, to) {}
    void Update(TimeValue, Interval& valid) override {
        ++updates;
        valid &= holds;
    }
    Interval holds;
    int updates = 0;
};

}  // namespace

TEST(UVJitterUpdate, SnapshotsEveryParameterAtTheFrameTime) {
    UVJitter map;
    IParamBlock2* b = map.pblock;
    b->SetValue(jp_key_by, 0, 1);
    b->SetValue(jp_seed, 0, 31);
    b->SetValue(jp_channel, 0, 5);
    b->SetKey(jp_offset_u, 0, 0.0f);
    b->SetKey(jp_offset_u, 1000, 1.0f);
    b->SetValue(jp_offset_v, 0, 0.5f);
    b->SetValue(jp_rotate, 0, 30.0f);
    b->SetValue(jp_rotate_steps, 0, 1);
    b->SetValue(jp_scale_min, 0, 3.0f);
    b->SetValue(jp_scale_max, 0, 0.5f);
    b->SetValue(jp_flip_u, 0, 0.25f);
    b->SetValue(jp_flip_v, 0, 0.75f);
    b->SetValue(jp_blend, 0, 1);
    b->SetValue(jp_blend_width, 0, 0.1f);

    Interval valid = FOREVER;
    map.Update(500, valid);
    const JitterSettings& s = map.shading.settings;
    EXPECT_EQ(s.keyBy, SampleKeySource::Object);
    EXPECT_EQ(s.seed, 31);
    EXPECT_EQ(s.channel, 5);
    EXPECT_EQ(s.offsetU, b->GetFloat(jp_offset_u, 500));
    EXPECT_GT(s.offsetU, 0.0f);
    EXPECT_LT(s.offsetU, 1.0f);
    EXPECT_EQ(s.offsetV, 0.5f);
    EXPECT_EQ(s.rotate, 30.0f);
    EXPECT_EQ(s.rotateSteps, RotateSteps::Quarters);
    EXPECT_EQ(s.scaleMin, 3.0f);  // kept as set: evaluation orders the pair
    EXPECT_EQ(s.scaleMax, 0.5f);
    EXPECT_EQ(s.flipU, 0.25f);
    EXPECT_EQ(s.flipV, 0.75f);
    EXPECT_EQ(s.blend, JitterBlend::Hex);
    EXPECT_EQ(s.blendWidth, 0.1f);
    // Between two keys the value holds for the instant only.
    EXPECT_EQ(valid, Interval(500, 500));
    EXPECT_EQ(map.Validity(500), Interval(500, 500));

    // A later frame reads the animated value again.
    Interval later = FOREVER;
    map.Update(1200, later);
    EXPECT_EQ(map.shading.settings.offsetU, 1.0f);
}

// The texture is updated with the map, and its validity narrows the map's; a change of the block
// makes the next update read it again, and a frame inside the validity does not.
TEST(UVJitterUpdate, UpdatesTheTextureAndRereadsOnlyAfterAChange) {
    UVJitter map;
    auto* texture = new ShortLivedMap(0, 100);
    map.SetSubTexmap(0, texture);
    Interval valid = FOREVER;
    map.Update(10, valid);
    EXPECT_EQ(texture->updates, 1);
    EXPECT_EQ(valid, Interval(0, 100));
    Interval again = FOREVER;
    map.Update(50, again);
    EXPECT_EQ(texture->updates, 1);

    map.pblock->SetValue(jp_seed, 0, 8);
    map.Update(50, again);
    EXPECT_EQ(texture->updates, 2);
    EXPECT_EQ(map.shading.settings.seed, 8);

    // Without a texture the update still snapshots the settings, forever valid.
    map.SetSubTexmap(0, nullptr);
    Interval none = FOREVER;
    map.Update(50, none);
    EXPECT_EQ(none, FOREVER);
}

// A scene can hold values no control offers: radio values outside their buttons read as the
// default, a channel outside 1 .. 99 as the nearest channel.
TEST(UVJitterUpdate, OutOfRangeSavedValuesReadSafely) {
    struct Case {
        ParamID id;
        int saved;
    };
    UVJitter map;
    for (const Case& c : {Case{jp_key_by, 7}, Case{jp_key_by, -1}, Case{jp_rotate_steps, 2},
                          Case{jp_blend, 9}, Case{jp_channel, 0}, Case{jp_channel, 150}}) {
        SCOPED_TRACE(c.saved);
        map.pblock->SetValue(c.id, 0, c.saved);
        Interval valid = FOREVER;
        map.Update(0, valid);
        const JitterSettings& s = map.shading.settings;
        EXPECT_EQ(s.keyBy, c.id == jp_key_by ? SampleKeySource::UVCell : s.keyBy);
        EXPECT_EQ(s.rotateSteps, RotateSteps::Free);
        EXPECT_EQ(s.blend, JitterBlend::Off);
        EXPECT_EQ(s.channel, c.id != jp_channel ? 1 : (c.saved < 1 ? 1 : 99));
        map.Reset();
    }
}
