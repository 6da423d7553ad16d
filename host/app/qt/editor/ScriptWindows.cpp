#include "host/app/qt/editor/ScriptWindows.h"

#include <QWidget>
#include <memory>

#include "hold.h"
#include "host/app/qt/editor/ImageFileDialogs.h"
#include "host/dotnet/forms/FormObject.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/QtDialogs.h"

void InstallScriptWindows(QWidget* mainWindow, std::function<std::wstring()> sceneFolder) {
    dotnet::forms::install_forms_types();
    dotnet::set_dialog_presenter(std::make_unique<ImageFileDialogs>(
        dotnet::forms::make_qt_dialog_presenter(std::move(sceneFolder))));
    dotnet::forms::set_host_main_window(mainWindow);
    // What the handlers of one event change is one step (nested events join it); a handler
    // that changes nothing leaves no step.
    dotnet::set_event_scope([](const std::function<void()>& handlers) {
        theHold.Begin();
        handlers();
        theHold.Accept(L"Texture Manager");
    });
}
