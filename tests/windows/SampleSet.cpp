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

class SampleNode : public INode {
public:
    explicit SampleNode(ULONG h) : handle(h) {}
    ULONG GetHandle() override { return handle; }

private:
    ULONG handle;
};

// One sample: material ID, node, time and the coordinates of channels 0 and 99. No result
// cache, so every call evaluates.
class SampleContext : public PlainShadeContext {
public:
    TimeValue CurTime() override { return time; }
    INode* Node() override { return node; }
    Point3 UVW(int channel = 0) override {
        return channel == 0 ? uvw : channel == 99 ? uvw99 : Point3(0.0f, 0.0f, 0.0f);
    }

    TimeValue time = 0;
    INode* node = nullptr;
    Point3 uvw{0.0f, 0.0f, 0.0f};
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

}  // namespace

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
