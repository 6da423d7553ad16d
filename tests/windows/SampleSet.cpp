#include "tests/windows/SampleSet.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "animtbl.h"
#include "imtl.h"
#include "inode.h"
#include "standin/PlainShadeContext.h"

namespace {

// A sub-map whose colour depends on the sample's coordinates and on which sub-map it is, so a
// wrong pick or a wrong coordinate shows in the output. Its colours leave [0, 1] on purpose
// (negative, above one, and NaN for the last kind): the map must clamp what it returns.
class SampleSubMap : public Texmap {
public:
    explicit SampleSubMap(int whichKind) : kind(whichKind) {}

    Class_ID ClassID() override { return Class_ID(0x4B1E5A31, 0x0D37); }
    AColor EvalColor(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(0);
        const float k = static_cast<float>(kind);
        if (kind == kNaNKind && uvw.x > 0.5f) {
            return AColor(std::numeric_limits<float>::quiet_NaN(), -0.25f, 1.5f, 1.0f);
        }
        return AColor(0.1f + 0.2f * k + 0.3f * uvw.x, 0.9f - 0.15f * k + 0.2f * uvw.y,
                      0.05f * k * k - 0.1f + uvw.z, 1.0f);
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(0);
        return Point3(0.01f * static_cast<float>(kind + 1), -uvw.y * 0.5f, uvw.x * 0.25f);
    }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

    static constexpr int kNaNKind = 3;

private:
    int kind;
};

// The texture under a UV Jitter: its colour follows channel 1's coordinates and footprint, its
// normal perturbation the bump basis of that channel, so every part of the placed context the
// jitter hands it shows in the output. Colours stay near [0, 1] (the footprint of a whole repeat
// included) so that the hex blend's luminance weights and contrast both matter.
class PlacedSampleSubMap : public Texmap {
public:
    Class_ID ClassID() override { return Class_ID(0x4B1E5A32, 0x0D38); }
    AColor EvalColor(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(1);
        const Point3 footprint = sc.DUVW(1);
        return AColor(0.2f + 0.3f * Wave(uvw.x) + 0.05f * footprint.x,
                      0.6f - 0.2f * Wave(uvw.y) + 0.05f * footprint.y,
                      0.4f + 0.3f * Wave(uvw.x + uvw.y) + 0.1f * uvw.z, 1.0f - 0.1f * footprint.x);
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(1);
        Point3 uv[2], vw[2], dP[3];
        if (!sc.BumpBasisVectors(uv, AXIS_UV, 1) || !sc.BumpBasisVectors(vw, AXIS_VW, 1)) {
            return Point3(-1.0f, -1.0f, -1.0f);
        }
        sc.DPdUVW(dP, 1);
        const float slopeU = 0.5f - 0.25f * Wave(uvw.y), slopeV = 0.2f + 0.1f * Wave(uvw.x);
        return uv[0] * slopeU + uv[1] * slopeV + vw[1] * 0.0625f + (dP[0] - dP[1]) * 0.125f;
    }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

private:
    // A coordinate's place within its repeat, as a texture tiles (std::fmod is exact).
    static float Wave(float x) { return std::fmod(x, 1.0f); }
};

class SampleNode : public INode {
public:
    explicit SampleNode(ULONG h) : handle(h) {}
    ULONG GetHandle() override { return handle; }

private:
    ULONG handle;
};

// One sample: material ID, node, time and the coordinates of channels 0, 1 and 99, with the
// footprint and the bump basis of channel 1 (the one a UV Jitter places). No result cache, so
// every call evaluates.
class SampleContext : public PlainShadeContext {
public:
    TimeValue CurTime() override { return time; }
    INode* Node() override { return node; }
    Point3 UVW(int channel = 0) override {
        return channel == 0    ? uvw
               : channel == 1  ? uvw1
               : channel == 99 ? uvw99
                               : Point3(0.0f, 0.0f, 0.0f);
    }
    Point3 DUVW(int channel = 0) override {
        return channel == 1 ? duvw1 : Point3(0.0f, 0.0f, 0.0f);
    }
    void DPdUVW(Point3 dP[3], int channel = 0) override {
        if (channel != 1) {
            PlainShadeContext::DPdUVW(dP, channel);
            return;
        }
        for (int k = 0; k < 3; ++k) {
            dP[k] = basis1[k];
        }
    }
    int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0) override {
        if (channel != 1) {
            return 0;
        }
        // AXIS_UV gives (dP/du, dP/dv), AXIS_VW (dP/dv, dP/dw), AXIS_WU (dP/dw, dP/du).
        dP[0] = basis1[axis % 3];
        dP[1] = basis1[(axis + 1) % 3];
        return 1;
    }

    TimeValue time = 0;
    INode* node = nullptr;
    Point3 uvw{0.0f, 0.0f, 0.0f};
    Point3 uvw1{0.0f, 0.0f, 0.0f};
    Point3 duvw1{0.0f, 0.0f, 0.0f};
    Point3 basis1[3] = {Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f),
                        Point3(0.0f, 0.0f, 1.0f)};
    Point3 uvw99{0.0f, 0.0f, 0.0f};
};

// The map's parameters, found by internal name as a script or a scene file finds them.
class Params {
public:
    Params(ClassDesc* mapClass, IParamBlock2* mapBlock)
        : desc(static_cast<ClassDesc2*>(mapClass)->GetParamBlockDescByID(0)), block(mapBlock) {}

    ParamID Id(const wchar_t* name) const { return desc->IndextoID(desc->NameToIndex(name)); }
    void Set(const wchar_t* name, float v, TimeValue t = 0) { block->SetValue(Id(name), t, v); }
    void Set(const wchar_t* name, int v, TimeValue t = 0) { block->SetValue(Id(name), t, v); }
    void Set(const wchar_t* name, const Color& v) { block->SetValue(Id(name), 0, v); }
    void SetTable(const wchar_t* name, const std::vector<int>& values) {
        block->SetCount(Id(name), static_cast<int>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            block->SetValue(Id(name), 0, values[i], static_cast<int>(i));
        }
    }

private:
    ParamBlockDesc2* desc;
    IParamBlock2* block;
};

struct Weights {
    std::vector<int> probability;
    std::vector<int> on;
};

// One configuration of a map, and how its samples are taken.
struct Config {
    int keyMode;
    int seed;
    Weights weights;
    // all_gamma, all_hue, all_sat, rnd_gamma, rnd_hue, rnd_sat, occ_gamma, occ_hue, occ_sat
    std::array<float, 9> variation;
    bool useColor;
    bool inRender;
    bool animated;  // seed and rnd_hue keyed at 0 and 4800
};

const wchar_t* const kVariationNames[9] = {L"all_gamma", L"all_hue", L"all_sat",
                                           L"rnd_gamma", L"rnd_hue", L"rnd_sat",
                                           L"occ_gamma", L"occ_hue", L"occ_sat"};

const std::array<float, 9> kNoVariation = {1.0f, 0.0f,  100.0f, 0.0f, 0.0f,
                                           0.0f, 50.0f, 50.0f,  50.0f};
const std::array<float, 9> kDefaultVariation = {1.0f,  0.0f,  100.0f, 0.2f, 15.0f,
                                                10.0f, 50.0f, 50.0f,  50.0f};
const std::array<float, 9> kStrongVariation = {2.2f,   -40.0f, 35.0f, 0.9f, 180.0f,
                                               100.0f, 5.0f,   95.0f, 0.0f};
const std::array<float, 9> kSkewedVariation = {0.45f,  359.0f, 250.0f, 0.05f, 1.0f,
                                               400.0f, 100.0f, 0.0f,   73.5f};

std::vector<Config> Configs() {
    const Weights even{{1, 1, 1, 1}, {1, 1, 1, 1}};
    const Weights uneven{{1, 5, 0, 3}, {1, 1, 1, 0}};
    const Weights huge{{2147483647, 2147483647, 1000000000, 7}, {1, 1, 1, 1}};
    const Weights allZero{{0, 0, 0, 0}, {1, 1, 1, 1}};
    const Weights allOff{{3, 3, 3, 3}, {0, 0, 0, 0}};
    const Weights withNaN{{0, 0, 0, 1}, {1, 1, 1, 1}};
    std::vector<Config> configs;
    for (int keyMode : {0, 1, 2}) {
        for (int seed : {12345, 0, 1, -7, 2147483647}) {
            configs.push_back({keyMode, seed, even, kDefaultVariation, false, true, false});
        }
        for (const Weights& w : {uneven, huge, allZero, allOff, withNaN}) {
            configs.push_back({keyMode, 4242, w, kStrongVariation, false, true, false});
        }
        for (const auto& v : {kNoVariation, kSkewedVariation}) {
            configs.push_back({keyMode, 99, uneven, v, false, true, false});
        }
        configs.push_back({keyMode, 321, even, kDefaultVariation, true, true, false});
        configs.push_back({keyMode, 321, uneven, kStrongVariation, false, false, false});
        configs.push_back({keyMode, 321, even, kDefaultVariation, false, true, true});
    }
    return configs;
}

// Material IDs, node handles and tile values: small, large, negative, fractional.
SampleContext SampleAt(int i, TimeValue t, std::vector<SampleNode>& nodes) {
    SampleContext sc;
    sc.time = t;
    sc.mtlNum = (i % 7 == 0) ? -i : i * 37 % 1000;
    sc.node = (i % 11 == 5) ? nullptr : &nodes[static_cast<std::size_t>(i) % nodes.size()];
    const float f = static_cast<float>(i);
    sc.uvw = Point3(std::fmod(f * 0.137f, 1.0f), std::fmod(f * 0.291f, 1.0f), 0.01f * f);
    const float tiles[] = {0.0f, 1.0f, 2.5f, -3.0f, 123456.0f, 1.0e9f, -0.75f, 65535.0f};
    sc.uvw99 = Point3(0.0f, 0.0f, tiles[i % 8] + static_cast<float>(i / 8));
    return sc;
}

void AppendFloat(Bytes& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

void AppendUtf16(Bytes& out, const std::wstring& text) {
    for (wchar_t c : text) {
        auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF) {  // only where wchar_t is 32 bits
            code -= 0x10000;
            const std::uint32_t units[2] = {0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF)};
            for (std::uint32_t u : units) {
                out.push_back(static_cast<std::uint8_t>(u));
                out.push_back(static_cast<std::uint8_t>(u >> 8));
            }
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(code));
        out.push_back(static_cast<std::uint8_t>(code >> 8));
    }
}

void EvaluateConfig(ClassDesc* mapClass, const Config& config, Bytes& out) {
    auto* map = static_cast<Texmap*>(mapClass->Create(FALSE));
    IParamBlock2* block = map->GetParamBlock(0);
    Params params(mapClass, block);

    std::vector<Texmap*> subs;
    for (int kind = 0; kind < 4; ++kind) {
        subs.push_back(new SampleSubMap(kind));
    }
    block->Append(params.Id(L"submaps"), static_cast<int>(subs.size()), subs.data());
    params.SetTable(L"probability", config.weights.probability);
    params.SetTable(L"submap_on", config.weights.on);
    params.Set(L"rnd_by", config.keyMode);
    params.Set(L"seed", config.seed);
    for (std::size_t i = 0; i < config.variation.size(); ++i) {
        params.Set(kVariationNames[i], config.variation[i]);
    }
    params.Set(L"use_color", config.useColor ? 1 : 0);
    params.Set(L"sub_color", Color(0.8f, 0.3f, 0.15f));
    if (config.animated) {
        AnimateOn();
        params.Set(L"seed", config.seed, 0);
        params.Set(L"seed", config.seed + 1000, 4800);
        params.Set(L"rnd_hue", 5.0f, 0);
        params.Set(L"rnd_hue", 120.0f, 4800);
        AnimateOff();
    }

    std::vector<SampleNode> nodes;
    for (ULONG h : {1u, 2u, 77u, 4096u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        nodes.emplace_back(h);
    }
    const TimeValue times[] = {0, 2400, 4800, -160};
    const int samplesPerTime = config.animated ? 40 : 100;
    for (TimeValue t : config.animated ? std::vector<TimeValue>(std::begin(times), std::end(times))
                                       : std::vector<TimeValue>{0}) {
        if (config.inRender) {
            map->RenderBegin(t, 0);
        }
        Interval valid = FOREVER;
        map->Update(t, valid);
        for (int i = 0; i < samplesPerTime; ++i) {
            SampleContext sc = SampleAt(i, t, nodes);
            const AColor c = map->EvalColor(sc);
            const float mono = map->EvalMono(sc);
            const Point3 p = map->EvalNormalPerturb(sc);
            for (float f : {c.r, c.g, c.b, c.a, mono, p.x, p.y, p.z}) {
                AppendFloat(out, f);
            }
        }
        if (config.inRender) {
            map->RenderEnd(t);
        }
    }
    map->DeleteThis();
}

// One configuration of a UV Jitter map.
struct JitterConfig {
    int keyBy;  // 0 material ID, 1 object, 2 tile, 3 UV cell
    int seed;
    float offsetU, offsetV;
    float rotate;
    int rotateSteps;  // 0 free, 1 quarter turns
    float scaleMin, scaleMax;
    float flipU, flipV;
    int blend;  // 0 off, 1 hex
    float blendWidth;
    bool animated;  // rotate, scale_max and blend_width keyed at 0 and 4800
};

// Every key, free angles and each count of quarter turns (none below 90 degrees, three below
// 180, four from 180), fixed, reversed and extreme scale ranges, certain and partial flips,
// and the hex blend at widths whose exponent is a whole number (0.25, 0.1, 0.5, 1, and 0
// clamped to 1/64) and at ones whose exponent is not (0.3, 0.7).
std::vector<JitterConfig> JitterConfigs() {
    std::vector<JitterConfig> configs;
    for (int keyBy : {0, 1, 2, 3}) {
        configs.push_back(
            {keyBy, 12345, 1.0f, 1.0f, 0.0f, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.25f, false});
        configs.push_back(
            {keyBy, 777, 0.6f, 0.35f, 37.5f, 0, 0.5f, 2.0f, 0.5f, 0.25f, 0, 0.25f, false});
        configs.push_back(
            {keyBy, 4242, 1.0f, 1.0f, 180.0f, 1, 0.8f, 1.25f, 0.3f, 0.7f, 0, 0.25f, false});
        configs.push_back(
            {keyBy, 31, 1.0f, 0.5f, 25.0f, 0, 0.7f, 1.6f, 0.5f, 0.5f, 1, 0.25f, false});
        configs.push_back(
            {keyBy, 99999, 0.2f, 0.9f, 90.0f, 1, 1.0f, 1.0f, 1.0f, 0.0f, 1, 0.3f, false});
    }
    // Free turns up to the half turn; quarter steps with no, three and four choices.
    configs.push_back({3, 1, 0.0f, 0.0f, 180.0f, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.25f, false});
    configs.push_back({3, 2, 0.0f, 0.0f, 179.9f, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.25f, false});
    configs.push_back({3, 3, 0.5f, 0.5f, 45.0f, 1, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.25f, false});
    configs.push_back({3, 4, 0.5f, 0.5f, 135.0f, 1, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.25f, false});
    // A fixed scale, a reversed range, the block's whole range; flips that always happen.
    configs.push_back({3, 5, 1.0f, 1.0f, 0.0f, 0, 2.0f, 2.0f, 0.0f, 0.0f, 0, 0.25f, false});
    configs.push_back({3, 6, 1.0f, 1.0f, 10.0f, 0, 3.0f, 0.4f, 0.0f, 0.0f, 0, 0.25f, false});
    configs.push_back({1, 7, 1.0f, 1.0f, 60.0f, 0, 0.01f, 100.0f, 1.0f, 1.0f, 0, 0.25f, false});
    // Hex blend widths, with every part of a placement drawn.
    for (float width : {0.0f, 0.1f, 0.5f, 0.7f, 1.0f}) {
        configs.push_back({3, 8, 1.0f, 1.0f, 180.0f, 0, 0.6f, 1.8f, 0.5f, 0.5f, 1, width, false});
    }
    configs.push_back({2, 9, 1.0f, 1.0f, 180.0f, 1, 0.5f, 0.5f, 0.0f, 1.0f, 1, 0.3f, false});
    configs.push_back({3, 321, 0.5f, 0.5f, 30.0f, 0, 0.75f, 1.5f, 0.2f, 0.2f, 1, 0.3f, true});
    configs.push_back({0, 321, 0.5f, 0.5f, 30.0f, 0, 0.75f, 1.5f, 0.2f, 0.2f, 0, 0.3f, true});
    return configs;
}

// Channel 1 of sample i: coordinates from near the origin to far out on either side (where a
// float keeps few fractional bits), footprints from a fraction of a texel to several repeats,
// and a bump basis that is turned, stretched or mirrored.
void SetChannelOne(int i, SampleContext& sc) {
    const float f = static_cast<float>(i);
    const float repeats[] = {0.0f,   1.0f,     -1.0f,    -2.75f,  5.0f,
                             250.0f, -4096.0f, 65536.5f, -1.0e6f, 3.0e7f};
    const float shift = repeats[i % 10];
    sc.uvw1 = Point3(std::fmod(f * 0.173f, 1.0f) + shift,
                     std::fmod(f * 0.619f, 1.0f) - 0.5f * shift, 0.02f * f - 1.0f);
    const float footprints[] = {0.0f, 0.0005f, 0.01f, 0.2f, 3.0f};
    sc.duvw1 = Point3(footprints[i % 5], footprints[(i / 5) % 5], 0.001f * f);
    const float c = 0.6f, s = 0.8f;  // a turn whose sine and cosine are exact enough to read
    switch (i % 4) {
        case 0:
            break;  // the identity
        case 1:
            sc.basis1[0] = Point3(c, s, 0.0f);
            sc.basis1[1] = Point3(-s, c, 0.0f);
            break;
        case 2:
            sc.basis1[0] = Point3(2.5f, 0.0f, 0.1f);
            sc.basis1[1] = Point3(0.0f, 0.4f, -0.3f);
            break;
        default:
            sc.basis1[0] = Point3(-1.0f, 0.0f, 0.0f);  // a mirrored mapping
            sc.basis1[1] = Point3(0.0f, 1.0f, 0.0f);
            sc.basis1[2] = Point3(0.0f, 0.0f, -1.0f);
            break;
    }
}

void EvaluateJitterConfig(ClassDesc* jitterClass, const JitterConfig& config, Bytes& out) {
    auto* map = static_cast<Texmap*>(jitterClass->Create(FALSE));
    IParamBlock2* block = map->GetParamBlock(0);
    Params params(jitterClass, block);

    block->SetValue(params.Id(L"texture"), 0, static_cast<Texmap*>(new PlacedSampleSubMap()));
    params.Set(L"key_by", config.keyBy);
    params.Set(L"seed", config.seed);
    params.Set(L"channel", 1);
    params.Set(L"offset_u", config.offsetU);
    params.Set(L"offset_v", config.offsetV);
    params.Set(L"rotate", config.rotate);
    params.Set(L"rotate_steps", config.rotateSteps);
    params.Set(L"scale_min", config.scaleMin);
    params.Set(L"scale_max", config.scaleMax);
    params.Set(L"flip_u", config.flipU);
    params.Set(L"flip_v", config.flipV);
    params.Set(L"blend", config.blend);
    params.Set(L"blend_width", config.blendWidth);
    if (config.animated) {
        AnimateOn();
        params.Set(L"rotate", 5.0f, 0);
        params.Set(L"rotate", 170.0f, 4800);
        params.Set(L"scale_max", config.scaleMax, 0);
        params.Set(L"scale_max", 4.0f, 4800);
        params.Set(L"blend_width", 0.3f, 0);
        params.Set(L"blend_width", 0.9f, 4800);
        AnimateOff();
    }

    std::vector<SampleNode> nodes;
    for (ULONG h : {1u, 2u, 77u, 4096u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        nodes.emplace_back(h);
    }
    const std::vector<TimeValue> times =
        config.animated ? std::vector<TimeValue>{0, 1234, 4800} : std::vector<TimeValue>{0};
    const int samplesPerTime = config.animated ? 60 : 120;
    for (TimeValue t : times) {
        map->RenderBegin(t, 0);
        Interval valid = FOREVER;
        map->Update(t, valid);
        for (int i = 0; i < samplesPerTime; ++i) {
            SampleContext sc = SampleAt(i, t, nodes);
            SetChannelOne(i, sc);
            const AColor c = map->EvalColor(sc);
            const float mono = map->EvalMono(sc);
            const Point3 p = map->EvalNormalPerturb(sc);
            for (float f : {c.r, c.g, c.b, c.a, mono, p.x, p.y, p.z}) {
                AppendFloat(out, f);
            }
        }
        map->RenderEnd(t);
    }
    map->DeleteThis();
}

}  // namespace

Bytes EvaluateJitterSampleSet(ClassDesc* jitterClass) {
    Bytes out;
    for (const JitterConfig& config : JitterConfigs()) {
        EvaluateJitterConfig(jitterClass, config, out);
    }
    return out;
}

Bytes EvaluateSampleSet(ClassDesc* mapClass) {
    Bytes out;
    for (const Config& config : Configs()) {
        EvaluateConfig(mapClass, config, out);
    }
    return out;
}

Bytes StringTableDump(const std::function<const wchar_t*(int id)>& load) {
    Bytes out;
    for (int id = 0; id < 4096; ++id) {
        if (const wchar_t* text = load(id)) {
            AppendUtf16(out, std::to_wstring(id) + L"\t" + text + L"\n");
        }
    }
    return out;
}

Bytes ReadFileBytes(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (ok != nullptr) {
        *ok = static_cast<bool>(in);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string FirstDifference(const Bytes& expected, const Bytes& actual) {
    if (expected == actual) {
        return "equal";
    }
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
        ++i;
    }
    std::ostringstream text;
    text << "sizes " << expected.size() << " and " << actual.size() << ", first difference at byte "
         << i;
    if (i < expected.size() && i < actual.size()) {
        text << ": " << static_cast<int>(expected[i]) << " expected, "
             << static_cast<int>(actual[i]) << " found";
    }
    return text.str();
}
