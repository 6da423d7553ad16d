#include "host/app/commands/ScriptForms.h"

#include "host/app/session/QtModule.h"
#include "host/dotnet/DotNet.h"

void InstallHeadlessFormsProvider() {
    dotnet::set_forms_provider(&StartQtForms);
}
