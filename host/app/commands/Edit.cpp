#include "host/app/commands/Edit.h"

#include "host/app/session/QtModule.h"

int RunEdit(const std::string& pluginPath, const EditRequest& request) {
    return LoadQtModule().OpenEditor(pluginPath, request);
}
