// The shading context a renderer hands to maps: the full member set (a context that wraps
// another overrides and forwards every member, so each must be declared as the SDK declares
// it), and the host's concrete context with its per-channel coordinates and texture basis.
#include <gtest/gtest.h>

#include <cmath>

#include "host/classes/SimpleShadeContext.h"

namespace {

// Forwards every member to the context it wraps, as a map does that hands its sub-map a
// context of its own. Each `override` fails to compile when the base declares the member
// differently or not at all.
class ForwardingShadeContext : public ShadeContext {
public:
    // Data members are plain fields, not virtual, so the wrapper copies them once here to show the
    // inner context's values through its own fields.
    explicit ForwardingShadeContext(ShadeContext& inner) : in(inner) {
        mode = in.mode;
        doMaps = in.doMaps;
        filterMaps = in.filterMaps;
        shadow = in.shadow;
        backFace = in.backFace;
        mtlNum = in.mtlNum;
        ambientLight = in.ambientLight;
        nLights = in.nLights;
        rayLevel = in.rayLevel;
        xshadeID = in.xshadeID;
        atmosSkipLight = in.atmosSkipLight;
        globContext = in.globContext;
        // out is copied by value as well. Later changes made through the wrapper stay in the copy
        // and do not reach in.out.
        out = in.out;
    }

    Class_ID ClassID() override { return in.ClassID(); }
    BOOL InMtlEditor() override { return in.InMtlEditor(); }
    int Antialias() override { return in.Antialias(); }
    int ProjType() override { return in.ProjType(); }
    LightDesc* Light(int n) override { return in.Light(n); }
    TimeValue CurTime() override { return in.CurTime(); }
    int NodeID() override { return in.NodeID(); }
    INode* Node() override { return in.Node(); }
    Object* GetEvalObject() override { return in.GetEvalObject(); }
    Point3 BarycentricCoords() override { return in.BarycentricCoords(); }
    int FaceNumber() override { return in.FaceNumber(); }
    Point3 Normal() override { return in.Normal(); }
    void SetNormal(Point3 p) override { in.SetNormal(p); }
    Point3 OrigNormal() override { return in.OrigNormal(); }
    Point3 GNormal() override { return in.GNormal(); }
    float Curve() override { return in.Curve(); }
    Point3 V() override { return in.V(); }
    void SetView(Point3 p) override { in.SetView(p); }
    Point3 OrigView() override { return in.OrigView(); }
    Point3 ReflectVector() override { return in.ReflectVector(); }
    Point3 RefractVector(float ior) override { return in.RefractVector(ior); }
    void SetIOR(float ior) override { in.SetIOR(ior); }
    float GetIOR() override { return in.GetIOR(); }
    Point3 CamPos() override { return in.CamPos(); }
    Point3 P() override { return in.P(); }
    Point3 DP() override { return in.DP(); }
    // DP has two overloads, and both are overridden. Overriding only one would hide the other when
    // called through the wrapper type.
    void DP(Point3& dpdx, Point3& dpdy) override { in.DP(dpdx, dpdy); }
    Point3 PObj() override { return in.PObj(); }
    Point3 DPObj() override { return in.DPObj(); }
    Box3 ObjectBox() override { return in.ObjectBox(); }
    Point3 PObjRelBox() override { return in.PObjRelBox(); }
    Point3 DPObjRelBox() override { return in.DPObjRelBox(); }
    void ScreenUV(Point2& uv, Point2& duv) override { in.ScreenUV(uv, duv); }
    IPoint2 ScreenCoord() override { return in.ScreenCoord(); }
    Point2 SurfacePtScreen() override { return in.SurfacePtScreen(); }
    // Default arguments are chosen by the static type of the call, so they are repeated here.
    // Calls through a ForwardingShadeContext then get the same channel 0 as calls through the
    // base.
    Point3 UVW(int channel = 0) override { return in.UVW(channel); }
    Point3 DUVW(int channel = 0) override { return in.DUVW(channel); }
    void DPdUVW(Point3 dP[3], int channel = 0) override { in.DPdUVW(dP, channel); }
    int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0) override {
        return in.BumpBasisVectors(dP, axis, channel);
    }
    BOOL IsSuperSampleOn() override { return in.IsSuperSampleOn(); }
    BOOL IsTextureSuperSampleOn() override { return in.IsTextureSuperSampleOn(); }
    int GetNSuperSample() override { return in.GetNSuperSample(); }
    float GetSampleSizeScale() override { return in.GetSampleSizeScale(); }
    Point3 UVWNormal(int channel = 0) override { return in.UVWNormal(channel); }
    float RayDiam() override { return in.RayDiam(); }
    float RayConeAngle() override { return in.RayConeAngle(); }
    AColor EvalEnvironMap(Texmap* map, Point3 view) override {
        return in.EvalEnvironMap(map, view);
    }
    void GetBGColor(Color& bgcol, Color& transp, BOOL fogBG = TRUE) override {
        in.GetBGColor(bgcol, transp, fogBG);
    }
    float CamNearRange() override { return in.CamNearRange(); }
    float CamFarRange() override { return in.CamFarRange(); }
    Point3 PointTo(const Point3& p, RefFrame ito) override { return in.PointTo(p, ito); }
    Point3 PointFrom(const Point3& p, RefFrame ifrom) override { return in.PointFrom(p, ifrom); }
    Point3 VectorTo(const Point3& p, RefFrame ito) override { return in.VectorTo(p, ito); }
    Point3 VectorFrom(const Point3& p, RefFrame ifrom) override { return in.VectorFrom(p, ifrom); }
    Point3 VectorToNoScale(const Point3& p, RefFrame ito) override {
        return in.VectorToNoScale(p, ito);
    }
    Point3 VectorFromNoScale(const Point3& p, RefFrame ifrom) override {
        return in.VectorFromNoScale(p, ifrom);
    }
    void SetGBufferID(int gbid) override { in.SetGBufferID(gbid); }
    FILE* DebugFile() override { return in.DebugFile(); }
    AColor EvalGlobalEnvironMap(Point3 dir) override { return in.EvalGlobalEnvironMap(dir); }
    // The three GetCache and three PutCache overloads are all forwarded, for the same name-hiding
    // reason as DP.
    BOOL GetCache(Texmap* map, AColor& c) override { return in.GetCache(map, c); }
    BOOL GetCache(Texmap* map, float& f) override { return in.GetCache(map, f); }
    BOOL GetCache(Texmap* map, Point3& p) override { return in.GetCache(map, p); }
    void PutCache(Texmap* map, const AColor& c) override { in.PutCache(map, c); }
    void PutCache(Texmap* map, const float f) override { in.PutCache(map, f); }
    void PutCache(Texmap* map, const Point3& p) override { in.PutCache(map, p); }
    void TossCache(Texmap* map) override { in.TossCache(map); }
    // The three trailing arguments repeat the base's zero defaults.
    INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) override {
        return in.Execute(cmd, arg1, arg2, arg3);
    }
    int NRenderElements() override { return in.NRenderElements(); }
    IRenderElement* GetRenderElement(int n) override { return in.GetRenderElement(n); }
    Color DiffuseIllum() override { return in.DiffuseIllum(); }

private:
    // A reference, so the wrapper must not outlive the context it wraps.
    ShadeContext& in;
};

// Each component may differ by at most 1e-6, which covers rounding in sqrt and division.
void ExpectPoint(const Point3& expected, const Point3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6f);
    EXPECT_NEAR(expected.y, actual.y, 1e-6f);
    EXPECT_NEAR(expected.z, actual.z, 1e-6f);
}

TEST(SimpleShadeContext, KeepsCoordinatesFootprintAndBasisPerChannel) {
    SimpleShadeContext sc;
    sc.SetUVW(1, Point3(0.25f, 0.5f, 0.0f));
    sc.SetDUVW(1, Point3(0.01f, 0.02f, 0.0f));
    sc.SetUVWBasis(3, Point3(0.0f, 1.0f, 0.0f), Point3(-1.0f, 0.0f, 0.0f),
                   Point3(0.0f, 0.0f, 2.0f));
    // Channel 100 and channel -1 are both outside the channels the context keeps, so these writes
    // must change nothing.
    sc.SetUVW(100, Point3(9.0f, 9.0f, 9.0f));  // no such channel: ignored
    sc.SetDUVW(-1, Point3(9.0f, 9.0f, 9.0f));

    ExpectPoint(Point3(0.25f, 0.5f, 0.0f), sc.UVW(1));
    ExpectPoint(Point3(0.01f, 0.02f, 0.0f), sc.DUVW(1));
    // Channels 0, 2 and 99 were never set and read as zero. 100 and -1 also read zero because they
    // are out of range.
    for (int channel : {0, 2, 99, 100, -1}) {
        SCOPED_TRACE(channel);
        ExpectPoint(Point3(0.0f, 0.0f, 0.0f), sc.UVW(channel));
        ExpectPoint(Point3(0.0f, 0.0f, 0.0f), sc.DUVW(channel));
    }

    Point3 turned[3], plain[3];
    sc.DPdUVW(turned, 3);
    // Channel 1 has coordinates but no basis, so its basis is the unit axes checked below.
    sc.DPdUVW(plain, 1);
    ExpectPoint(Point3(0.0f, 1.0f, 0.0f), turned[0]);
    ExpectPoint(Point3(-1.0f, 0.0f, 0.0f), turned[1]);
    ExpectPoint(Point3(0.0f, 0.0f, 2.0f), turned[2]);
    ExpectPoint(Point3(1.0f, 0.0f, 0.0f), plain[0]);
    ExpectPoint(Point3(0.0f, 1.0f, 0.0f), plain[1]);
    ExpectPoint(Point3(0.0f, 0.0f, 1.0f), plain[2]);
}

TEST(SimpleShadeContext, BumpBasisVectorsPicksTheAxesOfThePair) {
    SimpleShadeContext sc;
    const Point3 du(1.0f, 2.0f, 3.0f), dv(4.0f, 5.0f, 6.0f), dw(7.0f, 8.0f, 9.0f);
    sc.SetUVWBasis(2, du, dv, dw);
    const struct {
        int axis;
        Point3 first, second;
    } cases[] = {{AXIS_UV, du, dv}, {AXIS_VW, dv, dw}, {AXIS_WU, dw, du}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        Point3 dP[2];
        ASSERT_NE(0, sc.BumpBasisVectors(dP, c.axis, 2));
        ExpectPoint(c.first, dP[0]);
        ExpectPoint(c.second, dP[1]);
    }
    Point3 dP[2];
    // Axis value 3 is none of the three pairs, and the call returns 0.
    EXPECT_EQ(0, sc.BumpBasisVectors(dP, 3, 2));
}

TEST(SimpleShadeContext, ReflectsAndRefractsAboutTheShadingNormal) {
    SimpleShadeContext sc;
    const float s = std::sqrt(0.5f);
    sc.SetView(Point3(s, 0.0f, -s));  // 45 degrees onto the plane z = 0
    // Reflecting about a normal along z flips the z component of the view, turning -s into s.
    ExpectPoint(Point3(s, 0.0f, s), sc.ReflectVector());
    // Index 1 goes straight through; a denser medium bends the ray towards the normal by
    // Snell's law (sin 45 = 1.5 sin t); from a denser medium at 45 degrees, index 1/1.5, no ray
    // gets through and the reflection is returned.
    ExpectPoint(Point3(s, 0.0f, -s), sc.RefractVector(1.0f));
    // sinT = 0.7071 / 1.5 ≈ 0.4714, so the z component is -sqrt(1 - 0.2222) ≈ -0.8819. The ray
    // bends towards the normal.
    const float sinT = s / 1.5f;
    ExpectPoint(Point3(sinT, 0.0f, -std::sqrt(1.0f - sinT * sinT)), sc.RefractVector(1.5f));
    // Here sin t would be 0.7071 × 1.5 ≈ 1.06, which is above 1, so the expected result is the
    // reflected vector.
    ExpectPoint(Point3(s, 0.0f, s), sc.RefractVector(1.0f / 1.5f));
}

TEST(SimpleShadeContext, PlacesThePointInItsObjectBox) {
    SimpleShadeContext sc;
    sc.SetObjectBox(Box3(Point3(0.0f, 0.0f, 0.0f), Point3(4.0f, 2.0f, 1.0f)));
    sc.SetP(Point3(3.0f, 0.5f, 0.5f));
    sc.SetDP(Point3(0.2f, 0.0f, 0.0f), Point3(0.0f, -0.1f, 0.0f));
    // The box has centre (2, 1, 0.5) and half sizes (2, 1, 0.5). Mapping P gives ((3-2)/2,
    // (0.5-1)/1, (0.5-0.5)/0.5) = (0.5, -0.5, 0).
    ExpectPoint(Point3(0.5f, -0.5f, 0.0f), sc.PObjRelBox());
    // DP() adds the sizes of the two screen derivatives per axis: (0.2 + 0, 0 + 0.1, 0) = (0.2,
    // 0.1, 0).
    ExpectPoint(Point3(0.2f, 0.1f, 0.0f), sc.DP());
    // The same footprint divided by the half sizes: (0.2/2, 0.1/1, 0/0.5) = (0.1, 0.1, 0).
    ExpectPoint(Point3(0.1f, 0.1f, 0.0f), sc.DPObjRelBox());
}

// A map that hands its sub-map a forwarding context must see, through it, what the renderer's
// context says: the forwarding wrapper above reaches the concrete members, not the defaults.
TEST(ShadeContext, AWrapperForwardsToTheContextItWraps) {
    SimpleShadeContext sc;
    sc.mtlNum = 7;
    sc.SetUVW(1, Point3(0.5f, 0.25f, 0.0f));
    sc.SetUVWBasis(1, Point3(0.0f, 1.0f, 0.0f), Point3(-1.0f, 0.0f, 0.0f),
                   Point3(0.0f, 0.0f, 1.0f));
    // Shading normal along y and geometric normal along z, so a wrapper that mixed up Normal and
    // GNormal would fail.
    sc.SetNormals(Point3(0.0f, 1.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f));
    ForwardingShadeContext wrapper(sc);
    // mtlNum is a data field, so this checks the copy made in the wrapper's constructor.
    EXPECT_EQ(7, wrapper.mtlNum);
    ExpectPoint(Point3(0.5f, 0.25f, 0.0f), wrapper.UVW(1));
    ExpectPoint(Point3(0.0f, 1.0f, 0.0f), wrapper.Normal());
    ExpectPoint(Point3(0.0f, 0.0f, 1.0f), wrapper.GNormal());
    Point3 dP[2];
    ASSERT_NE(0, wrapper.BumpBasisVectors(dP, AXIS_UV, 1));
    ExpectPoint(Point3(0.0f, 1.0f, 0.0f), dP[0]);
    ExpectPoint(Point3(-1.0f, 0.0f, 0.0f), dP[1]);
    AColor cached(0.1f, 0.2f, 0.3f, 1.0f);
    // A null map serves as the cache key here. The value put through the wrapper is read back
    // straight from sc, showing it landed in the inner context's cache.
    wrapper.PutCache(nullptr, cached);
    AColor back;
    EXPECT_TRUE(sc.GetCache(nullptr, back));
    EXPECT_EQ(cached, back);
}

}  // namespace
