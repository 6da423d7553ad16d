// What the UV Jitter map changes, measured on the example scenes of examples/jitter/:
//
// 1. Planks of six woods through a MultiMap keyed by tile ("Wood planks"), and the same map
//    placed per tile by a UV Jitter ("Jittered planks"). For every pair of boards that got the
//    same wood: the normalised cross-correlation of their luminance in board-local coordinates.
//    A pair above 0.9 shows the same grain in the same place.
// 2. One tiled stone texture over a plane of 8 x 8 repeats ("Stone"), and the same under the
//    hex blend ("Stone, hex blend"): the autocorrelation of the luminance at a shift of one
//    repeat (1.0 for a texture that simply repeats), and the mean and contrast (standard
//    deviation) of the luminance against the texture's own.
//
// Usage: kaleidra_uv_jitter_effect [EXAMPLES_DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/app/render/RenderScope.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/SimpleShadeContext.h"

namespace {

// Where a sample lies: its coordinates (channels 0 and 1 alike), its tile and its footprint.
struct SamplePoint {
    float u = 0.0f, v = 0.0f;
    int tile = 0;
    float du = 0.0f, dv = 0.0f;
};

float Luminance(const AColor& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The luminance of `map` over points, as a render evaluates it.
std::vector<float> LuminanceOver(Scene& scene, Texmap& map,
                                 const std::vector<SamplePoint>& points) {
    RenderScope scope(map, ReachableMaps({&scene}), 0);
    scope.Update(0);
    SimpleShadeContext sc;
    std::vector<float> out;
    out.reserve(points.size());
    for (const SamplePoint& p : points) {
        sc.NewSample();
        sc.mtlNum = 1;
        const Point3 uvw(p.u, p.v, 0.0f);
        sc.SetUVW(0, uvw);
        sc.SetUVW(1, uvw);
        sc.SetUVW(99, Point3(p.u, p.v, static_cast<float>(p.tile)));
        sc.SetDUVW(0, Point3(p.du, p.dv, 0.0f));
        sc.SetDUVW(1, Point3(p.du, p.dv, 0.0f));
        out.push_back(Luminance(map.EvalColor(sc)));
    }
    return out;
}

double Mean(const float* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        sum += x[k];
    }
    return sum / static_cast<double>(n);
}

double Deviation(const float* x, std::size_t n) {
    const double mean = Mean(x, n);
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        sum += (x[k] - mean) * (x[k] - mean);
    }
    return std::sqrt(sum / static_cast<double>(n));
}

// Pearson's correlation of two equally long series; 0 when either is flat.
double Correlation(const float* a, const float* b, std::size_t n) {
    const double ma = Mean(a, n), mb = Mean(b, n);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        ab += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// ---- planks ----

constexpr int kBoards = 240;
constexpr int kAlong = 64, kAcross = 16;  // samples per board

std::vector<SamplePoint> BoardPoints() {
    std::vector<SamplePoint> points;
    for (int tile = 1; tile <= kBoards; ++tile) {
        for (int j = 0; j < kAcross; ++j) {
            for (int i = 0; i < kAlong; ++i) {
                SamplePoint p;
                p.u = (static_cast<float>(i) + 0.5f) / kAlong;
                p.v = (static_cast<float>(j) + 0.5f) / kAcross;
                p.tile = tile;
                p.du = 1.0f / kAlong;
                p.dv = 1.0f / kAcross;
                points.push_back(p);
            }
        }
    }
    return points;
}

constexpr std::size_t kBoardSamples = static_cast<std::size_t>(kAlong) * kAcross;

// The wood each board shows: the sub-map of the MultiMap whose own picture it matches best.
std::vector<int> WoodOfEachBoard(Scene& scene, Texmap& multiMap, const std::vector<float>& boards) {
    // The first board's points are every board's: only the tile differs.
    const std::vector<SamplePoint> all = BoardPoints();
    const std::vector<SamplePoint> one(all.begin(), all.begin() + static_cast<long>(kBoardSamples));
    std::vector<std::vector<float>> woods;
    for (int s = 0; s < multiMap.NumSubTexmaps(); ++s) {
        if (Texmap* wood = multiMap.GetSubTexmap(s)) {
            woods.push_back(LuminanceOver(scene, *wood, one));
        }
    }
    std::vector<int> result;
    for (int b = 0; b < kBoards; ++b) {
        const float* board = boards.data() + static_cast<std::size_t>(b) * kBoardSamples;
        int best = -1;
        double bestCorrelation = -2.0;
        for (std::size_t w = 0; w < woods.size(); ++w) {
            const double c = Correlation(board, woods[w].data(), kBoardSamples);
            if (c > bestCorrelation) {
                bestCorrelation = c;
                best = static_cast<int>(w);
            }
        }
        result.push_back(best);
    }
    return result;
}

// The share of same-wood board pairs whose luminance correlates above 0.9.
double MatchingGrainShare(const std::vector<float>& boards, const std::vector<int>& wood,
                          int& pairs) {
    int matching = 0;
    pairs = 0;
    for (int a = 0; a < kBoards; ++a) {
        for (int b = a + 1; b < kBoards; ++b) {
            if (wood[static_cast<std::size_t>(a)] != wood[static_cast<std::size_t>(b)]) {
                continue;
            }
            ++pairs;
            const double c = Correlation(
                boards.data() + static_cast<std::size_t>(a) * kBoardSamples,
                boards.data() + static_cast<std::size_t>(b) * kBoardSamples, kBoardSamples);
            matching += c > 0.9 ? 1 : 0;
        }
    }
    return pairs > 0 ? static_cast<double>(matching) / pairs : 0.0;
}

// ---- the plane ----

constexpr int kRepeats = 8;
// Samples per repeat along u and v: a prime, so the samples never line up with the texels of any
// level of a power-of-two texture (which would spare the plain texture the interpolation every
// placed copy goes through, and flatter its contrast).
constexpr int kPerRepeat = 61;
constexpr int kSide = kRepeats * kPerRepeat;

std::vector<SamplePoint> PlanePoints() {
    std::vector<SamplePoint> points;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            SamplePoint p;
            p.u = (static_cast<float>(x) + 0.5f) / kPerRepeat;
            p.v = (static_cast<float>(y) + 0.5f) / kPerRepeat;
            p.du = p.dv = 1.0f / kPerRepeat;
            points.push_back(p);
        }
    }
    return points;
}

// The correlation of the picture with itself moved by one repeat along u, and along v; the
// larger of the two.
double PeriodCorrelation(const std::vector<float>& image) {
    const int overlap = kSide - kPerRepeat;
    std::vector<float> a, b, c, d;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < overlap; ++x) {
            a.push_back(image[static_cast<std::size_t>(y * kSide + x)]);
            b.push_back(image[static_cast<std::size_t>(y * kSide + x + kPerRepeat)]);
        }
    }
    for (int y = 0; y < overlap; ++y) {
        for (int x = 0; x < kSide; ++x) {
            c.push_back(image[static_cast<std::size_t>(y * kSide + x)]);
            d.push_back(image[static_cast<std::size_t>((y + kPerRepeat) * kSide + x)]);
        }
    }
    return std::max(Correlation(a.data(), b.data(), a.size()),
                    Correlation(c.data(), d.data(), c.size()));
}

Texmap& Find(HostSession& session, Scene& scene, const char* name) {
    const std::string n(name);
    return *session.FindMap(scene, std::wstring(n.begin(), n.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string examples = argc > 1 ? argv[1] : KALEIDRA_EXAMPLES_DIR;
    try {
        HostSession session;
        {
            std::unique_ptr<Scene> scene = session.OpenScene(examples + "/jitter/planks.json");
            Texmap& planks = Find(session, *scene, "Wood planks");
            Texmap& jittered = Find(session, *scene, "Jittered planks");
            const std::vector<SamplePoint> points = BoardPoints();
            const std::vector<float> before = LuminanceOver(*scene, planks, points);
            const std::vector<float> after = LuminanceOver(*scene, jittered, points);
            const std::vector<int> wood = WoodOfEachBoard(*scene, planks, before);
            int pairs = 0;
            const double shareBefore = MatchingGrainShare(before, wood, pairs);
            const double shareAfter = MatchingGrainShare(after, wood, pairs);
            std::printf(
                "Planks, %d boards, %d same-wood pairs: pairs whose grain matches "
                "(correlation > 0.9)\n",
                kBoards, pairs);
            std::printf("  Wood planks      %6.1f %%\n", 100.0 * shareBefore);
            std::printf("  Jittered planks  %6.1f %%   (goal: under 5 %%)\n", 100.0 * shareAfter);
        }
        {
            std::unique_ptr<Scene> scene = session.OpenScene(examples + "/jitter/wall.json");
            Texmap& tiled = Find(session, *scene, "Stone");
            Texmap& hex = Find(session, *scene, "Stone, hex blend");
            const std::vector<SamplePoint> points = PlanePoints();
            const std::vector<float> before = LuminanceOver(*scene, tiled, points);
            const std::vector<float> after = LuminanceOver(*scene, hex, points);
            const double meanBefore = Mean(before.data(), before.size());
            const double meanAfter = Mean(after.data(), after.size());
            const double contrastBefore = Deviation(before.data(), before.size());
            const double contrastAfter = Deviation(after.data(), after.size());
            std::printf(
                "\nStone over %d x %d repeats: correlation at one repeat's shift, "
                "mean and contrast of the luminance\n",
                kRepeats, kRepeats);
            std::printf("  Stone             %.3f   mean %.4f   contrast %.4f\n",
                        PeriodCorrelation(before), meanBefore, contrastBefore);
            std::printf(
                "  Stone, hex blend  %.3f   mean %.4f (%+.1f %%)   contrast %.4f "
                "(%+.1f %%)   (goals: under 0.3, within 2 %%)\n",
                PeriodCorrelation(after), meanAfter, 100.0 * (meanAfter / meanBefore - 1.0),
                contrastAfter, 100.0 * (contrastAfter / contrastBefore - 1.0));
        }
    } catch (const std::exception& e) {
        std::cerr << "kaleidra_uv_jitter_effect: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
