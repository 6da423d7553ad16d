#include "uvjitter/JitterShading.h"

#include <array>
#include <cmath>

#include "core/SampleKey.h"
#include "uvjitter/HexBlend.h"
#include "uvjitter/HexGrid.h"
#include "uvjitter/PlacedShadeContext.h"
#include "uvjitter/PlacementMemo.h"

namespace {

void SetGBufferIdOf(ShadeContext& sc, const Texmap* self) {
    if (self->gbufID != 0) {
        sc.SetGBufferID(static_cast<int>(self->gbufID));
    }
}

// The placement of the sample's key: about the centre of its UV cell when keyed by cell (so a
// scaled or turned copy stays centred on its repeat), else about the centre of the repeat.
Placement KeyPlacement(ShadeContext& sc, const Point3& uvw, const JitterSettings& s) {
    if (s.keyBy == SampleKeySource::UVCell) {
        const std::int32_t cu = CellIndex(uvw.x), cv = CellIndex(uvw.y);
        return PlacementMemo::OfThisThread().Get(s, SampleSeed(CellKey(cu, cv), s.seed),
                                                 static_cast<double>(cu) + 0.5,
                                                 static_cast<double>(cv) + 0.5);
    }
    return PlacementMemo::OfThisThread().Get(
        s, SampleSeed(ReadSampleKey(sc, s.keyBy, s.channel), s.seed), 0.5, 0.5);
}

// The three cells of the hex blend around the sample, each with its placement and share.
struct HexCopies {
    std::array<Placement, 3> placements;
    std::array<double, 3> shares;
};

HexCopies HexCopiesAt(ShadeContext& sc, const Point3& uvw, const JitterSettings& s) {
    const std::array<HexCorner, 3> corners = HexCornersAt(uvw.x, uvw.y);
    // The hex cells are the cells when keyed by cell; any other key varies the whole grid.
    const std::uint32_t baseKey =
        s.keyBy == SampleKeySource::UVCell
            ? 0u
            : static_cast<std::uint32_t>(ReadSampleKey(sc, s.keyBy, s.channel));
    PlacementMemo& memo = PlacementMemo::OfThisThread();
    HexCopies copies;
    const std::array<double, 3> barycentric = {corners[0].weight, corners[1].weight,
                                               corners[2].weight};
    copies.shares = HexShares(barycentric, HexBlendExponent(s.blendWidth));
    for (std::size_t k = 0; k < 3; ++k) {
        if (copies.shares[k] > 0.0) {
            const std::int32_t key = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(CellKey(corners[k].i, corners[k].j)) +
                baseKey * 0xC2B2AE3Du);
            copies.placements[k] = memo.Get(s, SampleSeed(key, s.seed), corners[k].u, corners[k].v);
        }
    }
    return copies;
}

// The texture's mean colour for the sample's keys, from one look-up with a whole repeat as its
// footprint; needed only where copies mix.
AColor TextureMean(ShadeContext& sc, int channel, const PlacedShadeContext::ChannelCoords& coords,
                   Texmap* texture, const std::array<double, 3>& shares) {
    const int mixing = (shares[0] > 0.0) + (shares[1] > 0.0) + (shares[2] > 0.0);
    if (mixing < 2) {
        return AColor(0.0f, 0.0f, 0.0f, 0.0f);  // unused: a single copy is returned as it is
    }
    PlacedShadeContext whole(sc, channel, coords, Placement(),
                             PlacedShadeContext::Footprint::WholeRepeat);
    return texture->EvalColor(whole);
}

// The texture's colour under each copy's placement that has a share, and its bump when asked.
std::array<AColor, 3> CopyColors(ShadeContext& sc, int channel,
                                 const PlacedShadeContext::ChannelCoords& coords, Texmap* texture,
                                 const HexCopies& copies, std::array<Point3, 3>* bumps = nullptr) {
    std::array<AColor, 3> colors{};
    for (std::size_t k = 0; k < 3; ++k) {
        if (copies.shares[k] > 0.0) {
            PlacedShadeContext placed(sc, channel, coords, copies.placements[k]);
            colors[k] = texture->EvalColor(placed);
            if (bumps != nullptr) {
                (*bumps)[k] = texture->EvalNormalPerturb(placed);
            }
        }
    }
    return colors;
}

}  // namespace

AColor JitterShading::EvalColor(ShadeContext& sc, Texmap* texture, Texmap* self) const {
    AColor result(0.0f, 0.0f, 0.0f, 1.0f);
    if (sc.GetCache(self, result)) {
        return result;
    }
    SetGBufferIdOf(sc, self);
    if (texture != nullptr) {
        const auto coords = PlacedShadeContext::ChannelCoords::Read(sc, settings.channel);
        if (settings.blend == JitterBlend::Hex) {
            const HexCopies copies = HexCopiesAt(sc, coords.uvw, settings);
            const std::array<AColor, 3> colors =
                CopyColors(sc, settings.channel, coords, texture, copies);
            const std::array<double, 3> w = HexBlendWeights(copies.shares, colors);
            result = BlendPreservingContrast(
                colors, w, TextureMean(sc, settings.channel, coords, texture, copies.shares));
        } else {
            PlacedShadeContext placed(sc, settings.channel, coords,
                                      KeyPlacement(sc, coords.uvw, settings));
            result = texture->EvalColor(placed);
        }
    }
    sc.PutCache(self, result);
    return result;
}

Point3 JitterShading::EvalNormalPerturb(ShadeContext& sc, Texmap* texture, Texmap* self) const {
    Point3 result(0.0f, 0.0f, 0.0f);
    if (sc.GetCache(self, result)) {
        return result;
    }
    SetGBufferIdOf(sc, self);
    if (texture != nullptr) {
        const auto coords = PlacedShadeContext::ChannelCoords::Read(sc, settings.channel);
        if (settings.blend == JitterBlend::Hex) {
            // The bump blends with the colour's weights, so bump and colour seams coincide.
            const HexCopies copies = HexCopiesAt(sc, coords.uvw, settings);
            std::array<Point3, 3> bumps{};
            const std::array<AColor, 3> colors =
                CopyColors(sc, settings.channel, coords, texture, copies, &bumps);
            const std::array<double, 3> w = HexBlendWeights(copies.shares, colors);
            double x = 0.0, y = 0.0, z = 0.0;
            for (std::size_t k = 0; k < 3; ++k) {
                if (w[k] > 0.0) {
                    x += w[k] * bumps[k].x;
                    y += w[k] * bumps[k].y;
                    z += w[k] * bumps[k].z;
                }
            }
            result = Point3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        } else {
            PlacedShadeContext placed(sc, settings.channel, coords,
                                      KeyPlacement(sc, coords.uvw, settings));
            result = texture->EvalNormalPerturb(placed);
        }
    }
    sc.PutCache(self, result);
    return result;
}
