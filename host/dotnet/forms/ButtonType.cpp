// System.Windows.Forms.Button's members for scripts.
#include "host/dotnet/forms/ButtonObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

void define_button_type() {
    define_type(L"System.Windows.Forms.Button", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const std::vector<NetValue>&) -> ObjectRef {
                         return std::make_shared<ButtonObject>();
                     })
        .method(L"PerformClick", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) -> NetValue {
                    static_cast<ButtonObject&>(control(s)).perform_click();
                    return none();
                });
}

}  // namespace dotnet::forms
