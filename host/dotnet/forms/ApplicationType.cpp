// System.Windows.Forms.Application's static members that scripts call while they work.
#include <QCoreApplication>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

void define_application_type() {
    define_type(L"System.Windows.Forms.Application", TypeKind::Class)
        // Delivers the events waiting now (a progress window's repaint); nothing waits for the
        // user, so it returns at once on every platform.
        .static_method(L"DoEvents", {}, L"System.Void",
                       [](Object*, const std::vector<NetValue>&) {
                           QCoreApplication::processEvents();
                           return none();
                       })
        // The host's style is already on every widget.
        .static_method(L"EnableVisualStyles", {}, L"System.Void",
                       [](Object*, const std::vector<NetValue>&) { return none(); });
}

}  // namespace dotnet::forms
