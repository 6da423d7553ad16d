// A shading context for samples that carry nothing but coordinates (viewport swatches, sample
// files): every member a renderer must supply answers for one sample at the origin of a plane
// that faces the camera one unit away, with camera, world and object space the same and the
// identity as texture basis. A context derives from it and overrides what its samples do carry.
#pragma once

#include "imtl.h"

class PlainShadeContext : public ShadeContext {
public:
    BOOL InMtlEditor() override { return FALSE; }
    LightDesc* Light(int) override { return nullptr; }
    TimeValue CurTime() override { return 0; }
    int FaceNumber() override { return 0; }
    Point3 Normal() override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 GNormal() override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 V() override { return Point3(0.0f, 0.0f, -1.0f); }
    void SetView(Point3) override {}
    Point3 ReflectVector() override { return Point3(0.0f, 0.0f, 1.0f); }
    // Head-on, a ray goes straight through whatever the index.
    Point3 RefractVector(float) override { return Point3(0.0f, 0.0f, -1.0f); }
    Point3 CamPos() override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 P() override { return Point3(0.0f, 0.0f, 0.0f); }
    Point3 DP() override { return Point3(0.0f, 0.0f, 0.0f); }
    void DP(Point3& dpdx, Point3& dpdy) override {
        dpdx = Point3(0.0f, 0.0f, 0.0f);
        dpdy = Point3(0.0f, 0.0f, 0.0f);
    }
    Point3 PObj() override { return Point3(0.0f, 0.0f, 0.0f); }
    Point3 DPObj() override { return Point3(0.0f, 0.0f, 0.0f); }
    Box3 ObjectBox() override {
        return Box3(Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f));
    }
    Point3 PObjRelBox() override { return Point3(0.0f, 0.0f, 0.0f); }
    Point3 DPObjRelBox() override { return Point3(0.0f, 0.0f, 0.0f); }
    void ScreenUV(Point2& uv, Point2& duv) override {
        uv = Point2(0.5f, 0.5f);
        duv = Point2(0.0f, 0.0f);
    }
    IPoint2 ScreenCoord() override { return IPoint2(0, 0); }
    Point3 UVW(int) override { return Point3(0.0f, 0.0f, 0.0f); }
    Point3 DUVW(int) override { return Point3(0.0f, 0.0f, 0.0f); }
    void DPdUVW(Point3 dP[3], int) override {
        dP[0] = Point3(1.0f, 0.0f, 0.0f);
        dP[1] = Point3(0.0f, 1.0f, 0.0f);
        dP[2] = Point3(0.0f, 0.0f, 1.0f);
    }
    void GetBGColor(Color& bgcol, Color& transp, BOOL) override {
        bgcol = Color(0.0f, 0.0f, 0.0f);
        transp = Color(0.0f, 0.0f, 0.0f);
    }
    Point3 PointTo(const Point3& p, RefFrame) override { return p; }
    Point3 PointFrom(const Point3& p, RefFrame) override { return p; }
    Point3 VectorTo(const Point3& p, RefFrame) override { return p; }
    Point3 VectorFrom(const Point3& p, RefFrame) override { return p; }
};
