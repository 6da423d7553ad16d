// A concrete shading context for the host application, tests and benchmarks: one sample with
// its material ID, node, time, surface and per-channel texture coordinates and basis, and a
// real per-sample result cache.
// Call NewSample() between samples; it empties the cache without touching the heap.
#pragma once

#include <array>
#include <cstdint>

#include "imtl.h"
#include "inode.h"

// A scene node that is nothing but its handle.
class SimpleNode : public INode {
public:
    explicit SimpleNode(ULONG nodeHandle) : handle(nodeHandle) {}
    ULONG GetHandle() override { return handle; }

private:
    ULONG handle;
};

// Every member answers from a settable field. The defaults describe a sample at the origin of a
// plane facing the camera one unit away, with camera, world and object space the same: normal
// (0, 0, 1), view (0, 0, -1), no footprint, no lights, and in every channel coordinates (0, 0, 0)
// and the texture basis dP/du = (1, 0, 0), dP/dv = (0, 1, 0), dP/dw = (0, 0, 1).
class SimpleShadeContext : public ShadeContext {
public:
    static constexpr int kChannels = 100;   // mapping channels 0 .. 99
    static constexpr int kCacheSlots = 16;  // results kept per sample; oldest replaced first

    SimpleShadeContext();

    // Starts a new sample: the cache is emptied and the G-buffer ID cleared.
    void NewSample();

    void SetNode(INode* n) { node = n; }
    void SetTime(TimeValue t) { time = t; }
    // Per channel: coordinates, their change across the footprint, and the texture basis
    // (dP/du, dP/dv, dP/dw). Channels outside 0 .. 99 are ignored.
    void SetUVW(int channel, const Point3& p);
    void SetDUVW(int channel, const Point3& d);
    void SetUVWBasis(int channel, const Point3& dPdu, const Point3& dPdv, const Point3& dPdw);
    // The surface: position and footprint (camera space, also world and object space), normal
    // (shading and geometric), view direction, face and camera.
    void SetP(const Point3& p) { position = p; }
    // The change of P from one pixel to the next across and down; DP() is their extent.
    void SetDP(const Point3& dpdx, const Point3& dpdy) {
        dPdx = dpdx;
        dPdy = dpdy;
    }
    void SetNormals(const Point3& shading, const Point3& geometric) {
        normal = shading;
        geometricNormal = geometric;
    }
    void SetFaceNumber(int face) { faceNumber = face; }
    void SetCamPos(const Point3& p) { camPos = p; }
    void SetObjectBox(const Box3& box) { objectBox = box; }
    void SetScreen(const IPoint2& pixel, const Point2& uv, const Point2& duv) {
        screenPixel = pixel;
        screenUV = uv;
        screenDUV = duv;
    }

    BOOL InMtlEditor() override { return inMtlEditor; }
    LightDesc* Light(int) override { return nullptr; }
    TimeValue CurTime() override { return time; }
    INode* Node() override { return node; }
    int FaceNumber() override { return faceNumber; }
    Point3 Normal() override { return normal; }
    void SetNormal(Point3 p) override { normal = p; }
    Point3 OrigNormal() override { return geometricNormal; }
    Point3 GNormal() override { return geometricNormal; }
    Point3 V() override { return view; }
    void SetView(Point3 p) override { view = p; }
    Point3 OrigView() override { return view; }
    // The view mirrored about the shading normal.
    Point3 ReflectVector() override;
    // The view bent by Snell's law from outside (index 1) into the index given; the
    // reflection where no ray gets through.
    Point3 RefractVector(float ior) override;
    void SetIOR(float i) override { ior = i; }
    float GetIOR() override { return ior; }
    Point3 CamPos() override { return camPos; }
    Point3 P() override { return position; }
    Point3 DP() override;
    void DP(Point3& dpdx, Point3& dpdy) override {
        dpdx = dPdx;
        dpdy = dPdy;
    }
    Point3 PObj() override { return position; }
    Point3 DPObj() override { return DP(); }
    Box3 ObjectBox() override { return objectBox; }
    Point3 PObjRelBox() override;
    Point3 DPObjRelBox() override;
    void ScreenUV(Point2& uv, Point2& duv) override {
        uv = screenUV;
        duv = screenDUV;
    }
    IPoint2 ScreenCoord() override { return screenPixel; }
    // Channels outside 0 .. 99 read as the origin, no footprint and the identity basis.
    Point3 UVW(int channel = 0) override;
    Point3 DUVW(int channel = 0) override;
    void DPdUVW(Point3 dP[3], int channel = 0) override;
    int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0) override;
    void GetBGColor(Color& bgcol, Color& transp, BOOL) override {
        bgcol = Color(0.0f, 0.0f, 0.0f);
        transp = Color(0.0f, 0.0f, 0.0f);
    }
    Point3 PointTo(const Point3& p, RefFrame) override { return p; }
    Point3 PointFrom(const Point3& p, RefFrame) override { return p; }
    Point3 VectorTo(const Point3& p, RefFrame) override { return p; }
    Point3 VectorFrom(const Point3& p, RefFrame) override { return p; }

    BOOL GetCache(Texmap* map, AColor& c) override;
    BOOL GetCache(Texmap* map, float& f) override;
    BOOL GetCache(Texmap* map, Point3& p) override;
    void PutCache(Texmap* map, const AColor& c) override;
    void PutCache(Texmap* map, const float f) override;
    void PutCache(Texmap* map, const Point3& p) override;
    void TossCache(Texmap* map) override;

    void SetGBufferID(int gbid) override;
    // How often SetGBufferID was called since the last NewSample().
    int GBufferIdCalls() const { return gbufferIdCalls; }

private:
    enum class Kind : std::uint8_t { Color, Mono, Perturb };
    struct CacheEntry {
        Texmap* map;
        Kind kind;
        AColor color;  // Mono stores its value in color.r, Perturb in color.r/g/b
    };

    CacheEntry* Find(Texmap* map, Kind kind) {
        for (int i = 0; i < cacheUsed; ++i) {
            CacheEntry& e = cache[static_cast<std::size_t>(i)];
            if (e.map == map && e.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }
    void Store(Texmap* map, Kind kind, float r, float g, float b, float a);

    struct Channel {
        Point3 uvw{0.0f, 0.0f, 0.0f};
        Point3 duvw{0.0f, 0.0f, 0.0f};
        Point3 basis[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    };
    // The channel's record, or null outside 0 .. 99.
    Channel* At(int channel) {
        return channel >= 0 && channel < kChannels ? &channels[static_cast<std::size_t>(channel)]
                                                   : nullptr;
    }

    std::array<Channel, kChannels> channels;
    Point3 position{0.0f, 0.0f, 0.0f};
    Point3 dPdx{0.0f, 0.0f, 0.0f};
    Point3 dPdy{0.0f, 0.0f, 0.0f};
    Point3 normal{0.0f, 0.0f, 1.0f};
    Point3 geometricNormal{0.0f, 0.0f, 1.0f};
    Point3 view{0.0f, 0.0f, -1.0f};
    Point3 camPos{0.0f, 0.0f, 1.0f};
    float ior = 1.0f;
    int faceNumber = 0;
    Box3 objectBox{Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f)};
    IPoint2 screenPixel{0, 0};
    Point2 screenUV{0.5f, 0.5f};
    Point2 screenDUV{0.0f, 0.0f};
    INode* node = nullptr;
    TimeValue time = 0;
    BOOL inMtlEditor = FALSE;
    std::array<CacheEntry, kCacheSlots> cache{};
    int cacheUsed = 0;
    int cacheNext = 0;
    int gbufferIdCalls = 0;
};
