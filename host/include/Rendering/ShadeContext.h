// What a material or texture map sees of one shading sample. A renderer supplies a concrete
// context per sample and must answer the pure members; the others have the harmless answers of
// a context that offers nothing more. Shading happens in camera space unless a member says
// otherwise. A context that wraps another (a map handing its sub-map transformed coordinates)
// overrides every member and forwards it.
#pragma once

#include <cstdio>

#include "../acolor.h"
#include "../box3.h"
#include "../color.h"
#include "../inode.h"
#include "../ipoint2.h"
#include "../maxheap.h"
#include "../maxtypes.h"
#include "../point2.h"
#include "../point3.h"

class IRenderElement;
class LightDesc;
class Object;
class RenderGlobalContext;
class Texmap;

// The most render elements one sample writes.
#define N_MAX_RENDER_ELEMENTS 32

// The coordinate systems PointTo / VectorTo and their inverses convert between.
enum RefFrame { REF_CAMERA = 0, REF_WORLD, REF_OBJECT };

// Values of ShadeContext::mode: a full shade, the transparency of a shadow ray, a bake, a
// texture evaluated outside any surface, a texture bake.
enum SCMode {
    SCMODE_NORMAL = 0,
    SCMODE_SHADOW = 1,
    SCMODE_BAKE = 2,
    SCMODE_TEXMAP = 3,
    SCMODE_TEXTURE_BAKE = 4
};

// Pairs of texture axes BumpBasisVectors answers for.
#define AXIS_UV 0
#define AXIS_VW 1
#define AXIS_WU 2

// What a material's shade of the sample produced.
class ShadeOutput : public MaxHeapOperators {
public:
    ULONG flags = 0;
    Color c{0.0f, 0.0f, 0.0f};  // shaded colour
    Color t{0.0f, 0.0f, 0.0f};  // transparency
    float ior = 1.0f;           // index of refraction
    int gbufId = 0;             // effects channel of the map or material that wrote it
    // Only the first nElements hold values (Reset clears them): a context is made per sample,
    // and clearing all 32 each time would cost more than many a texture's evaluation.
    AColor elementVals[N_MAX_RENDER_ELEMENTS];
    int nElements = 0;

    // Clears the result; n >= 0 also sets how many render elements are in use.
    void Reset(int n = -1) {
        flags = 0;
        gbufId = 0;
        c.Black();
        t.Black();
        ior = 1.0f;
        if (n >= 0) {
            nElements = n;
        }
        for (int i = 0; i < nElements && i < N_MAX_RENDER_ELEMENTS; ++i) {
            elementVals[i] = AColor(0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
};

class ShadeContext : public MaxHeapOperators {
public:
    ULONG mode = SCMODE_NORMAL;  // one of SCMode
    BOOL doMaps = TRUE;          // apply texture maps
    BOOL filterMaps = TRUE;      // filter texture maps
    BOOL shadow = TRUE;          // apply shadows
    BOOL backFace = FALSE;       // the back side of a two-sided face
    int mtlNum = 0;              // material / sub-material ID of the face
    Color ambientLight{0.0f, 0.0f, 0.0f};
    int nLights = 0;   // lights Light(n) answers for
    int rayLevel = 0;  // depth of the ray that reached the sample; 0 for a camera ray
    int xshadeID = 0;  // which of a material's shades of one sample this is
    LightDesc* atmosSkipLight = nullptr;         // the light an atmospheric shader leaves out
    RenderGlobalContext* globContext = nullptr;  // the render's settings; null outside a render
    ShadeOutput out;

    ShadeContext() = default;
    virtual ~ShadeContext() = default;

    void ResetOutput(int n = -1) { out.Reset(n); }

    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual BOOL InMtlEditor() = 0;
    virtual int Antialias() { return 0; }
    // 0 perspective, 1 parallel.
    virtual int ProjType() { return 0; }
    // Light n of 0 .. nLights - 1.
    virtual LightDesc* Light(int n) = 0;
    virtual TimeValue CurTime() = 0;
    virtual int NodeID() { return -1; }
    // The scene node being shaded, or null when the sample belongs to no node.
    virtual INode* Node() { return nullptr; }
    virtual Object* GetEvalObject() { return nullptr; }
    virtual Point3 BarycentricCoords() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual int FaceNumber() = 0;

    // Unit shading normal (interpolated, possibly bumped), and the face's geometric normal.
    virtual Point3 Normal() = 0;
    virtual void SetNormal(Point3 p) { (void)p; }
    virtual Point3 OrigNormal() { return Normal(); }
    virtual Point3 GNormal() = 0;
    // Curvature at the sample.
    virtual float Curve() { return 0.0f; }

    // Unit view vector, from the camera towards the sample.
    virtual Point3 V() = 0;
    virtual void SetView(Point3 p) = 0;
    virtual Point3 OrigView() { return V(); }
    virtual Point3 ReflectVector() = 0;
    virtual Point3 RefractVector(float ior) = 0;
    virtual void SetIOR(float ior) { (void)ior; }
    virtual float GetIOR() { return 1.0f; }

    virtual Point3 CamPos() = 0;
    // The sample's position, and its change across the footprint.
    virtual Point3 P() = 0;
    virtual Point3 DP() = 0;
    virtual void DP(Point3& dpdx, Point3& dpdy) {
        dpdx = Point3(0.0f, 0.0f, 0.0f);
        dpdy = Point3(0.0f, 0.0f, 0.0f);
    }
    // The position in object space, and relative to the object's box (-1 .. 1 inside it).
    virtual Point3 PObj() = 0;
    virtual Point3 DPObj() = 0;
    virtual Box3 ObjectBox() = 0;
    virtual Point3 PObjRelBox() = 0;
    virtual Point3 DPObjRelBox() = 0;

    // Screen position in 0 .. 1 and its change; the pixel; the sub-pixel surface point.
    virtual void ScreenUV(Point2& uv, Point2& duv) = 0;
    virtual IPoint2 ScreenCoord() = 0;
    virtual Point2 SurfacePtScreen() { return Point2(0.0f, 0.0f); }

    // Texture coordinates of a mapping channel (0 .. 99), and their change across the
    // sample's footprint.
    virtual Point3 UVW(int channel = 0) = 0;
    virtual Point3 DUVW(int channel = 0) = 0;
    // dP/du, dP/dv and dP/dw of a channel: the directions the surface moves as each texture
    // coordinate grows, the basis a bump map perturbs the normal along.
    virtual void DPdUVW(Point3 dP[3], int channel = 0) = 0;
    // Two of those vectors, for the axes AXIS_UV, AXIS_VW or AXIS_WU. Returns 0 when the
    // context offers none (use DPdUVW), non-zero when dP holds them.
    virtual int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0) {
        (void)dP, (void)axis, (void)channel;
        return 0;
    }

    virtual BOOL IsSuperSampleOn() { return FALSE; }
    virtual BOOL IsTextureSuperSampleOn() { return FALSE; }
    virtual int GetNSuperSample() { return 0; }
    virtual float GetSampleSizeScale() { return 1.0f; }
    // Normal of the channel's texture-coordinate face.
    virtual Point3 UVWNormal(int channel = 0) {
        (void)channel;
        return Point3(0.0f, 0.0f, 1.0f);
    }
    // Diameter of the ray's footprint at the sample, and the angle of its cone.
    virtual float RayDiam() { return Length(DP()); }
    virtual float RayConeAngle() { return 0.0f; }

    // An environment map evaluated along a view direction.
    virtual AColor EvalEnvironMap(Texmap* map, Point3 view) {
        (void)map, (void)view;
        return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    virtual void GetBGColor(Color& bgcol, Color& transp, BOOL fogBG = TRUE) = 0;
    virtual float CamNearRange() { return 0.0f; }
    virtual float CamFarRange() { return 0.0f; }

    // Camera space to and from another frame: points, then vectors (scaled by the frame's
    // transform, or only turned with the NoScale forms).
    virtual Point3 PointTo(const Point3& p, RefFrame ito) = 0;
    virtual Point3 PointFrom(const Point3& p, RefFrame ifrom) = 0;
    virtual Point3 VectorTo(const Point3& p, RefFrame ito) = 0;
    virtual Point3 VectorFrom(const Point3& p, RefFrame ifrom) = 0;
    virtual Point3 VectorToNoScale(const Point3& p, RefFrame ito) { return VectorTo(p, ito); }
    virtual Point3 VectorFromNoScale(const Point3& p, RefFrame ifrom) {
        return VectorFrom(p, ifrom);
    }

    // Tells the sample which effects channel the evaluating map writes.
    virtual void SetGBufferID(int gbid) { out.gbufId = gbid; }
    virtual FILE* DebugFile() { return nullptr; }
    virtual AColor EvalGlobalEnvironMap(Point3 dir) {
        (void)dir;
        return AColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // Per-sample result cache keyed by map. GetCache returns TRUE and fills the value when the
    // map has stored one for this sample.
    virtual BOOL GetCache(Texmap* map, AColor& c) {
        (void)map, (void)c;
        return FALSE;
    }
    virtual BOOL GetCache(Texmap* map, float& f) {
        (void)map, (void)f;
        return FALSE;
    }
    virtual BOOL GetCache(Texmap* map, Point3& p) {
        (void)map, (void)p;
        return FALSE;
    }
    virtual void PutCache(Texmap* map, const AColor& c) { (void)map, (void)c; }
    virtual void PutCache(Texmap* map, const float f) { (void)map, (void)f; }
    virtual void PutCache(Texmap* map, const Point3& p) { (void)map, (void)p; }
    virtual void TossCache(Texmap* map) { (void)map; }

    // A renderer's own commands; 0 for one it does not know.
    virtual INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0) {
        (void)cmd, (void)arg1, (void)arg2, (void)arg3;
        return 0;
    }

    LightDesc* GetAtmosSkipLight() { return atmosSkipLight; }
    void SetAtmosSkipLight(LightDesc* lt) { atmosSkipLight = lt; }

    // The render elements the sample writes (none outside a render that asked for them).
    virtual int NRenderElements() { return 0; }
    virtual IRenderElement* GetRenderElement(int n) {
        (void)n;
        return nullptr;
    }

    // The diffuse light reaching the sample from its lights; none without light descriptions.
    virtual Color DiffuseIllum() { return Color(0.0f, 0.0f, 0.0f); }

    // Whether energies are in physical units. The stand-in renders have no exposure control,
    // so energies are already RGB and the conversions leave them as they are.
    bool IsPhysicalSpace() const { return false; }
    template <class T>
    void ScaledToRGB(T& energy) const {
        (void)energy;
    }
    float ScaledToRGB(float energy) const { return energy; }
    template <class T>
    void ScalePhysical(T& energy) const {
        (void)energy;
    }
    float ScalePhysical(float energy) const { return energy; }
    template <class T>
    void ScaleRGB(T& energy) const {
        (void)energy;
    }
    float ScaleRGB(float energy) const { return energy; }
};
