// System.Text.StringBuilder's object, shared with the writers that write into one
// (System.IO.StringWriter's GetStringBuilder returns the builder it writes to).
#pragma once

#include "host/dotnet/SystemTypes.h"

namespace dotnet {

class StringBuilderObject : public Object {
public:
    StringBuilderObject() : Object(type_named(L"System.Text.StringBuilder")) {}
    std::wstring text;
    std::wstring to_string() const override { return text; }
};

}  // namespace dotnet
