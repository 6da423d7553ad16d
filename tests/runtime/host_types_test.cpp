// The stand-in host's value types: the parts of their behaviour that the map relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acolor.h"
#include "hsv.h"
#include "interval.h"
#include "tab.h"

// A default-constructed Interval has the same value at both bounds and reports Empty. FOREVER
// starts at that same value but ends elsewhere, so Empty cannot be decided by the start bound
// alone. NEVER compares equal to a default-constructed interval.
TEST(Interval, EmptyAndForeverAreTheDocumentedPairs) {
    const Interval empty;
    EXPECT_EQ(empty.Start(), static_cast<TimeValue>(0x80000000u));
    EXPECT_EQ(empty.End(), static_cast<TimeValue>(0x80000000u));
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(FOREVER.Start(), static_cast<TimeValue>(0x80000000u));
    EXPECT_EQ(FOREVER.End(), 0x7FFFFFFF);
    EXPECT_TRUE(NEVER == empty);
}

TEST(Interval, MembershipAndIntersection) {
    const Interval a(0, 100);
    // Both bounds are inclusive: 0 and 100 are inside [0,100], while 101 and -1 are outside.
    EXPECT_TRUE(a.InInterval(0));
    EXPECT_TRUE(a.InInterval(100));
    EXPECT_FALSE(a.InInterval(101));
    EXPECT_FALSE(a.InInterval(-1));
    // The empty interval holds no time, not even its own bounds.
    EXPECT_FALSE(NEVER.InInterval(TIME_NegInfinity));
    // FOREVER contains both infinities, so its bounds are inclusive like those of any other
    // interval.
    EXPECT_TRUE(FOREVER.InInterval(TIME_NegInfinity));
    EXPECT_TRUE(FOREVER.InInterval(TIME_PosInfinity));

    struct Case {
        Interval x, y, expected;
    };
    // Intersection keeps the later start and the earlier end. For example, [0,100] & [101,200]
    // gives start 101 and end 100, and that must come out as NEVER rather than an inverted pair.
    // Touching intervals such as [0,100] & [100,200] share the single instant 100, and NEVER
    // absorbs FOREVER from either side.
    const Case cases[] = {
        {Interval(0, 100), Interval(50, 200), Interval(50, 100)},
        {Interval(0, 100), Interval(100, 200), Interval(100, 100)},
        {Interval(0, 100), Interval(101, 200), NEVER},
        {Interval(0, 100), FOREVER, Interval(0, 100)},
        {FOREVER, NEVER, NEVER},
        {NEVER, FOREVER, NEVER},
    };
    for (const Case& c : cases) {
        const Interval got = c.x & c.y;
        // Streaming the bounds into the failure message shows which pair came out when a case
        // fails.
        EXPECT_TRUE(got == c.expected) << got.Start() << ".." << got.End();
    }
    // &= narrows the interval in place, so FOREVER intersected with [10,20] becomes exactly
    // [10,20].
    Interval narrowed = FOREVER;
    narrowed &= Interval(10, 20);
    EXPECT_EQ(narrowed.Start(), 10);
    EXPECT_EQ(narrowed.End(), 20);
}

// Growing keeps the existing entries. Shrinking to 2 also brings Allocated down to 2, so the
// storage is cut to fit rather than kept. Init empties both the count and the allocation.
TEST(Tab, SetCountGrowsShrinksAndReleases) {
    Tab<int*> tab;
    EXPECT_EQ(tab.Count(), 0);
    int values[3] = {1, 2, 3};
    tab.SetCount(3);
    ASSERT_EQ(tab.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        tab[i] = &values[i];
    }
    tab.SetCount(5);
    EXPECT_EQ(tab.Count(), 5);
    // The two entries added by growing from 3 to 5 are never read; only the old entries are
    // checked.
    EXPECT_EQ(*tab[2], 3);  // existing elements survive growth
    tab.SetCount(2);
    EXPECT_EQ(tab.Count(), 2);
    EXPECT_EQ(tab.Allocated(), 2);
    tab.Init();
    EXPECT_EQ(tab.Count(), 0);
    EXPECT_EQ(tab.Allocated(), 0);
}

// Append(3, abc) gives 10,20,30. Insert(1,1,&x) puts 15 at index 1, giving 10,15,20,30.
// Delete(0,2) removes the first two entries, leaving 20,30. Writing to the copy must leave the
// original untouched.
TEST(Tab, AppendInsertDeleteAndCopy) {
    Tab<int> tab;
    const int abc[3] = {10, 20, 30};
    tab.Append(3, abc);
    const int x = 15;
    tab.Insert(1, 1, &x);
    ASSERT_EQ(tab.Count(), 4);
    EXPECT_EQ(tab[1], 15);
    EXPECT_EQ(tab[3], 30);
    tab.Delete(0, 2);
    ASSERT_EQ(tab.Count(), 2);
    EXPECT_EQ(tab[0], 20);
    Tab<int> copy(tab);
    copy[0] = 99;
    EXPECT_EQ(tab[0], 20);  // deep copy
    EXPECT_EQ(copy.Count(), 2);
}

// An empty table throws on index 0. After SetCount(2), index 1 is valid, while index 2 (equal to
// the count) and index -1 both throw TabOutOfRangeException.
TEST(Tab, OutOfRangeAccessThrows) {
    Tab<int> tab;
    EXPECT_THROW(tab[0], TabOutOfRangeException);
    tab.SetCount(2);
    EXPECT_NO_THROW(tab[1]);
    EXPECT_THROW(tab[2], TabOutOfRangeException);
    EXPECT_THROW(tab[-1], TabOutOfRangeException);
}

// Converting an AColor to a Color drops alpha. Constructing an AColor from a Color sets alpha to
// 1.
TEST(ColorTypes, ConversionsBetweenColorAndAColor) {
    const AColor a(0.1f, 0.2f, 0.3f, 0.4f);
    const Color c = a;
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f));
    const AColor back(c);
    EXPECT_EQ(back.a, 1.0f);
}

// Every channel, alpha included, is clamped into 0..1: -0.5 becomes 0, while 2 and 7 become 1.
TEST(ColorTypes, ClampMinMaxClampsAllFourComponents) {
    AColor c(-0.5f, 0.5f, 2.0f, 7.0f);
    c.ClampMinMax();
    EXPECT_EQ(c, AColor(0.0f, 0.5f, 1.0f, 1.0f));
}

// RGBtoHSV returns hue, saturation and value in the r, g and b fields of a Color, with hue as a
// fraction of a full turn. For example, (0.5,0.25,0) has max 0.5, min 0 and spread 0.5, so s = 1
// and v = 0.5, and hue = (0.25-0)/0.5/6 = 1/12. Grey and black have saturation 0 and hue 0. Each
// case is also converted back to RGB.
TEST(Hsv, PrimaryColoursAndRanges) {
    struct Case {
        Color rgb, hsv;
    };
    const Case cases[] = {
        {Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 1.0f)},
        {Color(0.0f, 1.0f, 0.0f), Color(1.0f / 3.0f, 1.0f, 1.0f)},
        {Color(0.0f, 0.0f, 1.0f), Color(2.0f / 3.0f, 1.0f, 1.0f)},
        {Color(1.0f, 0.0f, 1.0f), Color(5.0f / 6.0f, 1.0f, 1.0f)},
        {Color(0.5f, 0.5f, 0.5f), Color(0.0f, 0.0f, 0.5f)},
        {Color(0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f)},
        {Color(0.5f, 0.25f, 0.0f), Color(1.0f / 12.0f, 1.0f, 0.5f)},
    };
    for (const Case& c : cases) {
        const Color hsv = RGBtoHSV(c.rgb);
        EXPECT_NEAR(hsv.r, c.hsv.r, 1e-6f);
        EXPECT_NEAR(hsv.g, c.hsv.g, 1e-6f);
        EXPECT_NEAR(hsv.b, c.hsv.b, 1e-6f);
        const Color rgb = HSVtoRGB(hsv);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-6f);
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-6f);
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-6f);
    }
    // A hue of a full turn is red again.
    const Color red = HSVtoRGB(Color(1.0f, 1.0f, 1.0f));
    // Exact equality is used here, so a hue of 1.0 must wrap onto red with no rounding error.
    EXPECT_EQ(red, Color(1.0f, 0.0f, 0.0f));
}

// Walks 11×11×11 = 1331 colours on a 0.1 grid. Hue must stay in [0,1), saturation in [0,1], and
// the round trip must return each channel within 2e-6. ASSERT stops at the first failing colour
// instead of reporting hundreds of them.
TEST(Hsv, RoundTripOverAGrid) {
    for (int r = 0; r <= 10; ++r) {
        for (int g = 0; g <= 10; ++g) {
            for (int b = 0; b <= 10; ++b) {
                const Color rgb(static_cast<float>(r) / 10.0f, static_cast<float>(g) / 10.0f,
                                static_cast<float>(b) / 10.0f);
                const Color hsv = RGBtoHSV(rgb);
                ASSERT_GE(hsv.r, 0.0f);
                ASSERT_LT(hsv.r, 1.0f);
                ASSERT_GE(hsv.g, 0.0f);
                ASSERT_LE(hsv.g, 1.0f);
                const Color back = HSVtoRGB(hsv);
                ASSERT_NEAR(back.r, rgb.r, 2e-6f);
                ASSERT_NEAR(back.g, rgb.g, 2e-6f);
                ASSERT_NEAR(back.b, rgb.b, 2e-6f);
            }
        }
    }
}
