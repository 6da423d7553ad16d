// The Windows Forms controls load on demand. The host application sets a provider that starts
// its window system and registers the controls; the bridge calls it the first time a script
// looks up a type by a name in System.Windows.Forms. or MaxCustomControls. (or by a short name
// without dots, or a System.Drawing. or System.Timers. name, that nothing outside them answers), so
// a script that never names a control never starts the window system. Set before the first script
// runs; an empty provider (the default) means the controls are registered already or not at all.
#pragma once

#include <functional>
#include <string>

namespace dotnet {

// Replaces the provider; a provider already called is not called again.
void set_forms_provider(std::function<void()> provide);

// Whether the provider has been called (the window system was asked for).
bool forms_provided();

// Calls the provider unless it has been called; `name` is a type name a script looks up, and
// `found_outside_forms` whether it names a type outside the Forms namespaces.
void provide_forms_for(const std::wstring& name, bool found_outside_forms);

}  // namespace dotnet
