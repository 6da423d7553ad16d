// What the application does with Qt (windows, pictures drawn by widgets or Qt's painter, Windows
// Forms in scripts) lives in the Qt module, kaleidra_qt.so (host/app/qt), opened when it is first
// needed: Qt's libraries take longer to load than most commands take to run, and a command
// without a window must not pay for them.
#pragma once

#include <optional>
#include <string>

#include "host/app/commands/Edit.h"
#include "host/app/stats/BarChart.h"
#include "host/classes/images/FloatImage.h"
#include "imtl.h"

class ClassDirectory;
class Scene;

class QtModule {
public:
    // kaleidra edit after its options are parsed: see RunEdit.
    virtual int OpenEditor(const std::string& pluginPath, const EditRequest& request) const = 0;
    // The map's rollout at time t as the material editor shows it; nothing when the map offers
    // none. Runs Qt (offscreen) for the call when the program has not started it.
    virtual std::optional<FloatImage> DrawRollout(Texmap& map, TimeValue t) const = 0;
    // The texture-manager window of map (a map of scene, whose classes directory lists), as
    // "Manage Textures" on its rollout opens it. Throws std::runtime_error when the map has no
    // rollout or its window does not open.
    virtual FloatImage DrawTextureManager(Texmap& map, Scene& scene,
                                          const ClassDirectory& directory) const = 0;
    // The chart as an opaque picture, row 0 at the top.
    virtual FloatImage DrawBarChart(const BarChart& chart) const = 0;
    // Makes Windows Forms usable in scripts: starts Qt on the offscreen platform unless the
    // program has started it (that application lives for the rest of the process) and registers
    // the Forms types with the .NET bridge. Once is enough; later calls do nothing.
    virtual void StartForms() const = 0;

protected:
    ~QtModule() = default;
};

// The module's file name, and its one export: the module's QtModule.
constexpr const char* kQtModuleFile = "kaleidra_qt.so";
constexpr const char* kQtModuleEntry = "kaleidra_qt";
extern "C" __attribute__((visibility("default"))) const QtModule* kaleidra_qt();

// The Qt module, loaded on the first call. Throws ModuleLoadError naming the module when it
// cannot be loaded; a later call tries again.
const QtModule& LoadQtModule();

// The one call that readies Windows Forms for scripts (LoadQtModule().StartForms()), for the
// .NET bridge to make when a script first names a Forms type.
void StartQtForms();
