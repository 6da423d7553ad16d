#include "host/classes/BitmapTexture.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "host/classes/HostClassDescs.h"
#include "host/classes/images/ImageSampler.h"
#include "host/text/Utf8.h"

namespace {

enum BitmapTextureParam : ParamID { bmtex_filtering = BMTEX_FILTERING_PARAM };

// Footprints beyond a million repeats average to the image's mean anyway; bounding them keeps
// the summed-area arithmetic precise, and a NaN footprint counts as none.
double BoundedFootprint(double extent) {
    return extent >= 0.0 ? std::min(extent, 1e6) : 0.0;
}

ParamBlockDesc2& BitmapTextureParams() {
    static ParamBlockDesc2 params(0, _M("bitmapTexParams"), 0, GetBitmapTextureDesc(),
                                  P_AUTO_CONSTRUCT, 0,
                                  // "Pyramidal", "Summed Area" or "None"
                                  bmtex_filtering, _M("filtering"), TYPE_INT, 0, 0, p_default,
                                  FILTER_PYR, p_range, FILTER_PYR, FILTER_NADA, p_end, p_end);
    return params;
}

}  // namespace

ClassDesc2* GetBitmapTextureDesc() {
    static HostClassDesc<BitmapTexture> desc(_M("Bitmap"), _M("BitmapTex"), TEXMAP_CLASS_ID,
                                             Class_ID(BMTEX_CLASS_ID, 0), TRUE);
    return &desc;
}

BitmapTexture::BitmapTexture() {
    BitmapTextureParams();  // registered before the first block is made
    GetBitmapTextureDesc()->MakeAutoParamBlocks(this);
    ReplaceReference(1, new StandardUVGen());
}

BitmapTexture::~BitmapTexture() {
    DeleteAllRefs();
}

void BitmapTexture::GetClassName(MSTR& s, bool) const {
    s = _M("Bitmap");
}

void BitmapTexture::SetMapName(const MCHAR* fileName, bool) {
    mapName = fileName;
    nameChanged = true;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void BitmapTexture::SetFilterType(int ft) {
    if (pblock) {
        pblock->SetValue(bmtex_filtering, 0, ft);
    }
}

int BitmapTexture::GetFilterType() {
    return pblock ? pblock->GetInt(bmtex_filtering) : FILTER_PYR;
}

// The image turns counter-clockwise by W about the centre (0.5, 0.5), moves by the offsets and
// repeats U/V scale times about the centre; the footprint turns and scales with it.
BitmapTexture::Placement BitmapTexture::Place(ShadeContext& sc) const {
    const Settings& s = settings;
    const Point3 uvw = sc.UVW(s.channel);
    const double cu = uvw.x - 0.5, cv = uvw.y - 0.5;
    Placement p;
    p.u = (s.cosW * cu + s.sinW * cv - s.uOffset) * s.uScale + 0.5;
    p.v = (s.cosW * cv - s.sinW * cu - s.vOffset) * s.vScale + 0.5;
    p.onImage = std::isfinite(p.u) && std::isfinite(p.v);
    // The footprint's extent along u and v after the turn (its bounding box), scaled by the
    // tiling and by blur.
    const Point3 d = sc.DUVW(s.channel);
    const double du = BoundedFootprint(std::fabs(d.x)), dv = BoundedFootprint(std::fabs(d.y));
    const double ac = std::fabs(s.cosW), as = std::fabs(s.sinW);
    p.width = BoundedFootprint((ac * du + as * dv) * std::fabs(s.uScale) * s.blur);
    p.height = BoundedFootprint((as * du + ac * dv) * std::fabs(s.vScale) * s.blur);
    return p;
}

void BitmapTexture::Sample(const LoadedImage& loaded, double u, double v, double width,
                           double height, float out[4]) const {
    // One repeat, so texel indices stay small however far out the coordinates are.
    u -= std::floor(u);
    v -= std::floor(v);
    const FloatImage& texels = loaded.Texels();
    if (settings.filtering == FILTER_NADA) {
        SampleNearest(texels, u, v, out);
    } else if (settings.filtering == FILTER_SAT) {
        // At least one texel wide: a smaller box would be the nearest texel, not bilinear.
        const double halfW = 0.5 * std::max(width, 1.0 / texels.width);
        const double halfH = 0.5 * std::max(height, 1.0 / texels.height);
        loaded.SummedArea().BoxAverage(u - halfW, v - halfH, u + halfW, v + halfH, out);
    } else {
        const double texelsAcross = std::max(width * texels.width, height * texels.height);
        loaded.Pyramid().Sample(u, v, texelsAcross, out);
    }
}

AColor BitmapTexture::EvalColor(ShadeContext& sc) {
    const LoadedImage* loaded = image ? image->Current() : nullptr;
    if (loaded == nullptr || loaded->Missing()) {
        return AColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const Placement p = Place(sc);
    if (!p.onImage) {
        return AColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    float out[4];
    Sample(*loaded, p.u, p.v, p.width, p.height, out);
    return AColor(out[0], out[1], out[2], out[3]);
}

// The image's filtered intensity (the mean of its colour channels, as the mono value) is a
// height over the surface: its slope along the image's u and v, by central differences half a
// footprint (at least half a texel) either side, is carried back through the turn and tiling to
// the slope along the channel's u and v, and the normal tilts away from the rise along the
// context's texture basis. A map that turns the coordinates and the basis together thus turns
// the bump with them.
Point3 BitmapTexture::EvalNormalPerturb(ShadeContext& sc) {
    const LoadedImage* loaded = image ? image->Current() : nullptr;
    if (loaded == nullptr || loaded->Missing()) {
        return Point3(0.0f, 0.0f, 0.0f);
    }
    const Placement p = Place(sc);
    if (!p.onImage) {
        return Point3(0.0f, 0.0f, 0.0f);
    }
    const FloatImage& texels = loaded->Texels();
    const double hu = 0.5 * std::max(p.width, 1.0 / texels.width);
    const double hv = 0.5 * std::max(p.height, 1.0 / texels.height);
    auto intensity = [&](double u, double v) {
        float out[4];
        Sample(*loaded, u, v, p.width, p.height, out);
        return (static_cast<double>(out[0]) + out[1] + out[2]) / 3.0;
    };
    const double alongU = (intensity(p.u + hu, p.v) - intensity(p.u - hu, p.v)) / (2.0 * hu);
    const double alongV = (intensity(p.u, p.v + hv) - intensity(p.u, p.v - hv)) / (2.0 * hv);
    const Settings& s = settings;
    const double slopeU = alongU * s.cosW * s.uScale - alongV * s.sinW * s.vScale;
    const double slopeV = alongU * s.sinW * s.uScale + alongV * s.cosW * s.vScale;

    Point3 basis[3];
    if (!sc.BumpBasisVectors(basis, AXIS_UV, s.channel)) {
        sc.DPdUVW(basis, s.channel);
    }
    const Point3 perturb =
        -(basis[0] * static_cast<float>(slopeU) + basis[1] * static_cast<float>(slopeV));
    if (!std::isfinite(perturb.x) || !std::isfinite(perturb.y) || !std::isfinite(perturb.z)) {
        return Point3(0.0f, 0.0f, 0.0f);
    }
    return perturb;
}

void BitmapTexture::Update(TimeValue t, Interval& valid) {
    // A map updates every sub-map at each change of its list: a bitmap whose settings hold at
    // t takes them as they are.
    if (settingsValid.InInterval(t)) {
        valid &= settingsValid;
        AcquireImage();
        return;
    }
    Interval own = FOREVER;
    // A texture that lost its block or generator (undo of the step that made it) samples with
    // the default settings.
    Settings s;
    if (pblock) {
        pblock->GetValue(bmtex_filtering, t, s.filtering, own);
    }
    if (uvGen) {
        uvGen->Update(t, own);
        s.blur = uvGen->GetBlur(t);
        const double w = uvGen->GetWAng(t);
        s.cosW = std::cos(w);
        s.sinW = std::sin(w);
        s.uScale = uvGen->GetUScl(t);
        s.vScale = uvGen->GetVScl(t);
        s.uOffset = uvGen->GetUOffs(t);
        s.vOffset = uvGen->GetVOffs(t);
        s.channel = uvGen->GetMapChannel();
    }
    settings = s;
    // Only a block and a generator that are there report their changes.
    settingsValid = pblock && uvGen ? own : NEVER;
    valid &= own;
    AcquireImage();
}

void BitmapTexture::AcquireImage() {
    ImageCache& cache = ImageCache::Global();
    const bool otherName = nameChanged && imageName != mapName;
    nameChanged = false;
    if (!image || otherName || imageGeneration != cache.Generation()) {
        imageGeneration = cache.Generation();
        const std::string path = FilePath();
        image = path.empty() ? nullptr : cache.Acquire(path);
        imageName = image ? mapName : MSTR();
    }
    if (image != nullptr && !image->Current()->Missing()) {
        // Built here, on the main thread, so render threads only read them.
        if (settings.filtering == FILTER_PYR) {
            image->Current()->Pyramid();
        } else if (settings.filtering == FILTER_SAT) {
            image->Current()->SummedArea();
        }
    }
}

void BitmapTexture::ReloadBitmapAndUpdate() {
    const std::string path = FilePath();
    if (!path.empty()) {
        ImageCache::Global().Reload(path);
    }
    AcquireImage();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// The file name as UTF-8, the cache's key; empty without a name or when the name is no valid
// text (such a name can name no file either).
std::string BitmapTexture::FilePath() const {
    std::size_t invalid = kUtf8AllValid;
    std::string path = ToUtf8(std::wstring(mapName.data()), &invalid);
    return invalid == kUtf8AllValid ? path : std::string();
}

void BitmapTexture::Reset() {
    if (pblock) {
        pblock->SetValue(bmtex_filtering, 0, FILTER_PYR);
    }
    if (uvGen) {
        uvGen->Reset();
    }
}

Interval BitmapTexture::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

RefTargetHandle BitmapTexture::GetReference(int i) {
    return i == 0 ? static_cast<RefTargetHandle>(pblock)
                  : (i == 1 ? static_cast<RefTargetHandle>(uvGen) : nullptr);
}

// Slot 0 takes only a block of the bitmap texture's own description, slot 1 only a standard
// coordinate generator; anything else is refused and the slot keeps what it held.
void BitmapTexture::SetReference(int i, RefTargetHandle rtarg) {
    settingsValid = NEVER;
    if (i == 0) {
        auto* block = dynamic_cast<IParamBlock2*>(rtarg);
        if (!rtarg || (block && block->GetDesc() == &BitmapTextureParams())) {
            pblock = block;
        }
    } else if (i == 1) {
        auto* generator = dynamic_cast<StdUVGen*>(rtarg);
        if (!rtarg || (generator && generator->SuperClassID() == UVGEN_CLASS_ID)) {
            uvGen = generator;
        }
    }
}

RefTargetHandle BitmapTexture::Clone(RemapDir& remap) {
    auto* clone = new BitmapTexture();
    *static_cast<MtlBase*>(clone) = *this;
    clone->ReplaceReference(0, remap.CloneRef(pblock));
    clone->ReplaceReference(1, remap.CloneRef(uvGen));
    clone->mapName = mapName;
    clone->settings = settings;
    clone->image = image;
    clone->imageName = imageName;
    clone->imageGeneration = imageGeneration;
    clone->nameChanged = nameChanged;
    BaseClone(this, clone, remap);
    return clone;
}

IParamBlock2* BitmapTexture::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}
