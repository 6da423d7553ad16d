// The Qt module's export: the application's windows and pictures behind QtModule.
#include <QApplication>

#include "host/app/qt/editor/OpenEditor.h"
#include "host/app/qt/pictures/BarChartPicture.h"
#include "host/app/qt/pictures/ManagerPicture.h"
#include "host/app/qt/pictures/OffscreenQt.h"
#include "host/app/qt/pictures/RolloutPicture.h"
#include "host/app/session/QtModule.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace {

class QtWidgetsModule final : public QtModule {
public:
    int OpenEditor(const std::string& pluginPath, const EditRequest& request) const override {
        return ::OpenEditor(pluginPath, request);
    }
    std::optional<FloatImage> DrawRollout(Texmap& map, TimeValue t) const override {
        return ::DrawRollout(map, t);
    }
    FloatImage DrawTextureManager(Texmap& map, Scene& scene,
                                  const ClassDirectory& directory) const override {
        return ::DrawTextureManager(map, scene, directory);
    }
    FloatImage DrawBarChart(const BarChart& chart) const override { return ::DrawBarChart(chart); }
    void StartForms() const override {
        // Never deleted: scripts' forms may live until the process ends, and Qt must outlive
        // them.
        static QApplication* const qt = StartOffscreenQt().release();
        (void)qt;
        dotnet::forms::install_forms_types();
    }
};

}  // namespace

extern "C" const QtModule* kaleidra_qt() {
    static const QtWidgetsModule module;
    return &module;
}
