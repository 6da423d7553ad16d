#include "host/app/render/PreviewScene.h"

#include <optional>
#include <stdexcept>

#include "host/app/render/DemoScene.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/app/session/SceneMaps.h"
#include "host/text/Utf8.h"

PreviewScene OpenDemoScene(HostSession& session) {
    const DemoTextures textures = EnsureDemoTextures(DemoCacheFolder());
    PreviewScene preview;
    preview.map = session.NewMultiMap();
    preview.scene = std::make_unique<Scene>();
    preview.scene->AddRoot(_M("Demo floor"), preview.map);  // the scene owns the map from here on
    preview.map->SetName(_M("Demo floor"));
    SetUpDemoMap(preview.map, textures.files);
    return preview;
}

PreviewScene OpenPreviewScene(HostSession& session, const std::string& path,
                              const std::string& mapName) {
    PreviewScene preview;
    preview.scene = session.OpenScene(path);
    if (!mapName.empty()) {
        preview.map = session.FindMap(*preview.scene, FromUtf8(mapName));
        return preview;
    }
    // The first map of the plug-ins a walk from the roots meets: the outermost one, so a UV
    // Jitter over a MultiMap shows both at work.
    for (Texmap* map : ReachableMaps({preview.scene.get()})) {
        if (session.IsFamilyMap(*map)) {
            preview.map = map;
            return preview;
        }
    }
    throw std::runtime_error(
        "the scene has no map of the plug-ins (Kaleidra, UV Jitter); name one with --map");
}

void ApplyOverrides(HostSession& session, Texmap& map, const MapOverrides& overrides) {
    if (!overrides.keyMode && !overrides.seed) {
        return;
    }
    if (!session.IsFamilyMap(map)) {
        throw std::runtime_error("--key-mode and --seed need a Kaleidra map");
    }
    IParamBlock2& block = MainBlock(map);
    if (overrides.keyMode) {
        // The MultiMap's "Randomize by" or the UV Jitter's "Key by": material, object and tile
        // are 0, 1 and 2 in both; only the jitter keys by UV cell (3).
        const std::optional<ParamID> randomizeBy = FindParamByName(block, _M("rnd_by"));
        if (randomizeBy && *overrides.keyMode == 3) {
            throw std::runtime_error("--key-mode cell needs a UV Jitter map");
        }
        block.SetValue(randomizeBy ? *randomizeBy : ParamByName(block, _M("key_by")), 0,
                       *overrides.keyMode);
    }
    if (overrides.seed) {
        block.SetValue(ParamByName(block, _M("seed")), 0, *overrides.seed);
    }
}
