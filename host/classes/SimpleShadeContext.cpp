#include "host/classes/SimpleShadeContext.h"

#include <cmath>

SimpleShadeContext::SimpleShadeContext() = default;

void SimpleShadeContext::NewSample() {
    cacheUsed = 0;
    cacheNext = 0;
    gbufferIdCalls = 0;
    // Reset, not a fresh ShadeOutput: that would clear every render element slot each sample.
    out.Reset(0);
}

void SimpleShadeContext::SetUVW(int channel, const Point3& p) {
    if (Channel* c = At(channel)) {
        c->uvw = p;
    }
}

void SimpleShadeContext::SetDUVW(int channel, const Point3& d) {
    if (Channel* c = At(channel)) {
        c->duvw = d;
    }
}

void SimpleShadeContext::SetUVWBasis(int channel, const Point3& dPdu, const Point3& dPdv,
                                     const Point3& dPdw) {
    if (Channel* c = At(channel)) {
        c->basis[0] = dPdu;
        c->basis[1] = dPdv;
        c->basis[2] = dPdw;
    }
}

Point3 SimpleShadeContext::UVW(int channel) {
    const Channel* c = At(channel);
    return c ? c->uvw : Point3(0.0f, 0.0f, 0.0f);
}

Point3 SimpleShadeContext::DUVW(int channel) {
    const Channel* c = At(channel);
    return c ? c->duvw : Point3(0.0f, 0.0f, 0.0f);
}

void SimpleShadeContext::DPdUVW(Point3 dP[3], int channel) {
    const Channel plain;
    const Channel* c = At(channel);
    for (int i = 0; i < 3; ++i) {
        dP[i] = (c ? c : &plain)->basis[i];
    }
}

int SimpleShadeContext::BumpBasisVectors(Point3 dP[2], int axis, int channel) {
    if (axis < AXIS_UV || axis > AXIS_WU) {
        return 0;
    }
    Point3 all[3];
    DPdUVW(all, channel);
    // UV takes u and v, VW takes v and w, WU takes w and u.
    dP[0] = all[axis];
    dP[1] = all[(axis + 1) % 3];
    return 1;
}

Point3 SimpleShadeContext::ReflectVector() {
    return view - normal * (2.0f * DotProd(view, normal));
}

Point3 SimpleShadeContext::RefractVector(float index) {
    const float eta = index > 0.0f ? 1.0f / index : 1.0f;
    const float cosIn = -DotProd(view, normal);
    const float sin2Out = eta * eta * (1.0f - cosIn * cosIn);
    if (sin2Out > 1.0f) {
        return ReflectVector();
    }
    return view * eta + normal * (eta * cosIn - std::sqrt(1.0f - sin2Out));
}

Point3 SimpleShadeContext::DP() {
    return Point3(std::fabs(dPdx.x) + std::fabs(dPdy.x), std::fabs(dPdx.y) + std::fabs(dPdy.y),
                  std::fabs(dPdx.z) + std::fabs(dPdy.z));
}

Point3 SimpleShadeContext::PObjRelBox() {
    const Point3 centre = objectBox.Center(), half = objectBox.Width() * 0.5f;
    Point3 r;
    for (int i = 0; i < 3; ++i) {
        r[i] = half[i] != 0.0f ? (position[i] - centre[i]) / half[i] : 0.0f;
    }
    return r;
}

Point3 SimpleShadeContext::DPObjRelBox() {
    const Point3 half = objectBox.Width() * 0.5f, footprint = DP();
    Point3 r;
    for (int i = 0; i < 3; ++i) {
        r[i] = half[i] != 0.0f ? footprint[i] / half[i] : 0.0f;
    }
    return r;
}

void SimpleShadeContext::Store(Texmap* map, Kind kind, float r, float g, float b, float a) {
    CacheEntry* e = Find(map, kind);
    if (!e) {
        e = &cache[static_cast<std::size_t>(cacheNext)];
        cacheNext = (cacheNext + 1) % kCacheSlots;
        cacheUsed += cacheUsed < kCacheSlots;
    }
    e->map = map;
    e->kind = kind;
    e->color = AColor(r, g, b, a);
}

BOOL SimpleShadeContext::GetCache(Texmap* map, AColor& c) {
    if (const CacheEntry* e = Find(map, Kind::Color)) {
        c = e->color;
        return TRUE;
    }
    return FALSE;
}

BOOL SimpleShadeContext::GetCache(Texmap* map, float& f) {
    if (const CacheEntry* e = Find(map, Kind::Mono)) {
        f = e->color.r;
        return TRUE;
    }
    return FALSE;
}

BOOL SimpleShadeContext::GetCache(Texmap* map, Point3& p) {
    if (const CacheEntry* e = Find(map, Kind::Perturb)) {
        p = Point3(e->color.r, e->color.g, e->color.b);
        return TRUE;
    }
    return FALSE;
}

void SimpleShadeContext::PutCache(Texmap* map, const AColor& c) {
    // Channel by channel: a map has usually just written its result a float at a time, and
    // one wide load of it would wait for those stores to retire.
    Store(map, Kind::Color, c.r, c.g, c.b, c.a);
}

void SimpleShadeContext::PutCache(Texmap* map, const float f) {
    Store(map, Kind::Mono, f, 0.0f, 0.0f, 0.0f);
}

void SimpleShadeContext::PutCache(Texmap* map, const Point3& p) {
    Store(map, Kind::Perturb, p.x, p.y, p.z, 0.0f);
}

void SimpleShadeContext::TossCache(Texmap* map) {
    int kept = 0;
    for (int i = 0; i < cacheUsed; ++i) {
        if (cache[static_cast<std::size_t>(i)].map != map) {
            cache[static_cast<std::size_t>(kept++)] = cache[static_cast<std::size_t>(i)];
        }
    }
    cacheUsed = kept;
    cacheNext = kept % kCacheSlots;
}

void SimpleShadeContext::SetGBufferID(int gbid) {
    ++gbufferIdCalls;
    ShadeContext::SetGBufferID(gbid);
}
