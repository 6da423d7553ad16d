#include "host/app/session/QtModule.h"

#include "host/classes/modules/LoadableModule.h"

const QtModule& LoadQtModule() {
    static const QtModule* const module = ModuleFunction<const QtModule* (*)()>(
        OpenModuleEntry(kQtModuleFile, "windows", kQtModuleEntry))();
    return *module;
}

void StartQtForms() {
    LoadQtModule().StartForms();
}
