// The .NET bridge of the script runtime: what the host application, the window system's
// Windows Forms controls and tests use.
//
// Registering a type for scripts (the Windows Forms controls do this):
//
//   class ButtonObject : public dotnet::Object { ... };
//   dotnet::define_type(L"System.Windows.Forms.Button", dotnet::TypeKind::Class)
//       .inherits(L"System.Windows.Forms.Control")
//       .constructor({}, [](const auto&) { return std::make_shared<ButtonObject>(); })
//       .property(L"Text", L"System.String",
//                 [](Object* s) -> NetValue { return self_as<ButtonObject>(s, L"Button").text; },
//                 [](Object* s, const NetValue& v) { ...string_of(v)... })
//       .method(L"PerformClick", {}, L"System.Void", ...)
//       .event(L"Click", L"System.EventArgs");
//
// and raising its events from the widget: dotnet::raise_event(button, L"Click",
// dotnet::make_event_args()). Objects report their children (each_child) so that handlers and
// carried script values stay alive while the object is reachable.
#pragma once

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/Conversions.h"
#include "host/dotnet/Dialogs.h"
#include "host/dotnet/Events.h"
#include "host/dotnet/FormsProvider.h"
#include "host/dotnet/InputState.h"
#include "host/dotnet/InputValues.h"
#include "host/dotnet/NetObject.h"
#include "host/dotnet/NetType.h"
#include "host/dotnet/ObjectGraph.h"
#include "host/dotnet/ScriptValueHolder.h"
#include "host/dotnet/ScriptValues.h"
#include "host/dotnet/SystemTypes.h"
#include "host/dotnet/UiColors.h"

namespace dotnet {

// Registers the bridge's types and the script globals (dotNetObject, dotNetClass,
// dotNetMXSValue, dotNet, colorMan, messageBox, queryBox, yesNoCancelBox, showProperties,
// showMethods, showEvents, and getProperty and setProperty unless the runtime has them). Calls
// init_MAXScript first; further calls do nothing.
void install_dotnet_bridge();

}  // namespace dotnet
