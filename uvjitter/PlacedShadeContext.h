// The shading context a UV Jitter map hands its texture: the sample as it is, except that the
// coordinates of one map channel, their footprint and the bump basis are placed. It forwards
// every other member to the sample's own context, so a texture sees the sample's normal,
// position, lights, screen and render settings unchanged.
//
// The per-sample result cache is not forwarded: the texture's result under this placement is
// not its result in the sample (the hex blend evaluates it under three placements, and the
// same texture may be used elsewhere in the material unplaced).
#pragma once

#include "imtl.h"
#include "uvjitter/Placement.h"

class PlacedShadeContext : public ShadeContext {
public:
    // The footprint the texture sees on the placed channel: the sample's, placed, or a whole
    // repeat, under which a filtering texture answers its mean colour.
    enum class Footprint { Placed, WholeRepeat };

    // The sample's coordinates on the placed channel and their footprint, read once by the
    // caller for every placement of the sample.
    struct ChannelCoords {
        Point3 uvw;
        Point3 duvw;
        static ChannelCoords Read(ShadeContext& sc, int channel) {
            return {sc.UVW(channel), sc.DUVW(channel)};
        }
    };

    PlacedShadeContext(ShadeContext& sample, int channel, const ChannelCoords& coords,
                       const Placement& placed, Footprint footprint = Footprint::Placed);

    // The placed channel.
    Point3 UVW(int channel = 0) override;
    Point3 DUVW(int channel = 0) override;
    void DPdUVW(Point3 dP[3], int channel = 0) override;
    int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0) override;

    // Everything else, as the sample answers it.
    Class_ID ClassID() override { return sample.ClassID(); }
    BOOL InMtlEditor() override { return sample.InMtlEditor(); }
    int Antialias() override { return sample.Antialias(); }
    int ProjType() override { return sample.ProjType(); }
    LightDesc* Light(int n) override { return sample.Light(n); }
    TimeValue CurTime() override { return sample.CurTime(); }
    int NodeID() override { return sample.NodeID(); }
    INode* Node() override { return sample.Node(); }
    Object* GetEvalObject() override { return sample.GetEvalObject(); }
    Point3 BarycentricCoords() override { return sample.BarycentricCoords(); }
    int FaceNumber() override { return sample.FaceNumber(); }
    Point3 Normal() override { return sample.Normal(); }
    void SetNormal(Point3 p) override { sample.SetNormal(p); }
    Point3 OrigNormal() override { return sample.OrigNormal(); }
    Point3 GNormal() override { return sample.GNormal(); }
    float Curve() override { return sample.Curve(); }
    Point3 V() override { return sample.V(); }
    void SetView(Point3 p) override { sample.SetView(p); }
    Point3 OrigView() override { return sample.OrigView(); }
    Point3 ReflectVector() override { return sample.ReflectVector(); }
    Point3 RefractVector(float ior) override { return sample.RefractVector(ior); }
    void SetIOR(float ior) override { sample.SetIOR(ior); }
    float GetIOR() override { return sample.GetIOR(); }
    Point3 CamPos() override { return sample.CamPos(); }
    Point3 P() override { return sample.P(); }
    Point3 DP() override { return sample.DP(); }
    void DP(Point3& dpdx, Point3& dpdy) override { sample.DP(dpdx, dpdy); }
    Point3 PObj() override { return sample.PObj(); }
    Point3 DPObj() override { return sample.DPObj(); }
    Box3 ObjectBox() override { return sample.ObjectBox(); }
    Point3 PObjRelBox() override { return sample.PObjRelBox(); }
    Point3 DPObjRelBox() override { return sample.DPObjRelBox(); }
    void ScreenUV(Point2& uv, Point2& duv) override { sample.ScreenUV(uv, duv); }
    IPoint2 ScreenCoord() override { return sample.ScreenCoord(); }
    Point2 SurfacePtScreen() override { return sample.SurfacePtScreen(); }
    BOOL IsSuperSampleOn() override { return sample.IsSuperSampleOn(); }
    BOOL IsTextureSuperSampleOn() override { return sample.IsTextureSuperSampleOn(); }
    int GetNSuperSample() override { return sample.GetNSuperSample(); }
    float GetSampleSizeScale() override { return sample.GetSampleSizeScale(); }
    Point3 UVWNormal(int channel = 0) override { return sample.UVWNormal(channel); }
    float RayDiam() override { return sample.RayDiam(); }
    float RayConeAngle() override { return sample.RayConeAngle(); }
    AColor EvalEnvironMap(Texmap* map, Point3 view) override {
        return sample.EvalEnvironMap(map, view);
    }
    void GetBGColor(Color& bgcol, Color& transp, BOOL fogBG = TRUE) override {
        sample.GetBGColor(bgcol, transp, fogBG);
    }
    float CamNearRange() override { return sample.CamNearRange(); }
    float CamFarRange() override { return sample.CamFarRange(); }
    Point3 PointTo(const Point3& p, RefFrame ito) override { return sample.PointTo(p, ito); }
    Point3 PointFrom(const Point3& p, RefFrame ifrom) override {
        return sample.PointFrom(p, ifrom);
    }
    Point3 VectorTo(const Point3& p, RefFrame ito) override { return sample.VectorTo(p, ito); }
    Point3 VectorFrom(const Point3& p, RefFrame ifrom) override {
        return sample.VectorFrom(p, ifrom);
    }
    Point3 VectorToNoScale(const Point3& p, RefFrame ito) override {
        return sample.VectorToNoScale(p, ito);
    }
    Point3 VectorFromNoScale(const Point3& p, RefFrame ifrom) override {
        return sample.VectorFromNoScale(p, ifrom);
    }
    void SetGBufferID(int gbid) override { sample.SetGBufferID(gbid); }
    FILE* DebugFile() override { return sample.DebugFile(); }
    AColor EvalGlobalEnvironMap(Point3 dir) override { return sample.EvalGlobalEnvironMap(dir); }
    INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) override {
        return sample.Execute(cmd, arg1, arg2, arg3);
    }
    int NRenderElements() override { return sample.NRenderElements(); }
    IRenderElement* GetRenderElement(int n) override { return sample.GetRenderElement(n); }
    Color DiffuseIllum() override { return sample.DiffuseIllum(); }

    // The placement's results are its own (see above).
    BOOL GetCache(Texmap*, AColor&) override { return FALSE; }
    BOOL GetCache(Texmap*, float&) override { return FALSE; }
    BOOL GetCache(Texmap*, Point3&) override { return FALSE; }
    void PutCache(Texmap*, const AColor&) override {}
    void PutCache(Texmap*, const float) override {}
    void PutCache(Texmap*, const Point3&) override {}
    void TossCache(Texmap*) override {}

private:
    ShadeContext& sample;
    int placedChannel;
    ChannelCoords coords;
    Placement placement;
    Footprint footprintKind;
};
