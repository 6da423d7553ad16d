#include "host/app/commands/ScriptForms.h"

#include "host/app/pictures/OffscreenQt.h"
#include "host/dotnet/forms/FormsTypes.h"

void InstallHeadlessFormsProvider() {
    dotnet::set_forms_provider([] {
        // Kept until the process ends: the controls scripts made may be freed as late as the
        // collector's last sweep, and a widget must not outlive its application.
        static QApplication* const app = StartOffscreenQt().release();
        (void)app;
        dotnet::forms::install_forms_types();
    });
}
