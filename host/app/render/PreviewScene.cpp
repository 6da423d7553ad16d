#include "host/app/render/PreviewScene.h"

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
    for (Texmap* map : ReachableMaps({preview.scene.get()})) {
        if (session.IsPluginMap(*map)) {
            preview.map = map;
            return preview;
        }
    }
    throw std::runtime_error("the scene has no Kaleidra map; name one with --map");
}

void ApplyOverrides(HostSession& session, Texmap& map, const MapOverrides& overrides) {
    if (!overrides.keyMode && !overrides.seed) {
        return;
    }
    if (!session.IsPluginMap(map)) {
        throw std::runtime_error("--key-mode and --seed need a Kaleidra map");
    }
    IParamBlock2& block = MainBlock(map);
    if (overrides.keyMode) {
        block.SetValue(ParamByName(block, _M("rnd_by")), 0, *overrides.keyMode);
    }
    if (overrides.seed) {
        block.SetValue(ParamByName(block, _M("seed")), 0, *overrides.seed);
    }
}
