// The window system is asked for when a script names a type that lives with it: System.Drawing's
// painting types and System.Timers' timer, not the drawing value types the bridge has itself
// nor a name of another namespace nobody knows.
#include <gtest/gtest.h>

#include "host/dotnet/DotNet.h"
#include "host/dotnet/FormsProvider.h"

namespace {

TEST(FormsProvider, PaintingTypesAskForTheWindowSystemAndValueTypesDoNot) {
    dotnet::install_dotnet_bridge();
    int asked = 0;
    dotnet::set_forms_provider([&asked] { ++asked; });
    for (const wchar_t* name : {L"System.Drawing.Point", L"System.Drawing.Color", L"Drawing.Size",
                                L"System.Data.DataTable"}) {
        dotnet::find_type(name);
        EXPECT_EQ(asked, 0) << std::string(name, name + std::wcslen(name));
    }
    EXPECT_EQ(dotnet::find_type(L"System.Drawing.Bitmap"),
              nullptr);  // the provider registers nothing
    EXPECT_EQ(asked, 1);
    dotnet::set_forms_provider({});
}

}  // namespace
