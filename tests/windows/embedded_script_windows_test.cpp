// The embedded script through the platform's resource calls: found as "Maxscript" 253 in the
// module DllMain recorded, converted from the ANSI code page into 16-bit wide text, and run by
// the script runtime built for Windows, it defines the three functions the bridge calls.
#include <windows.h>

#include <gtest/gtest.h>

#include "maxscript/maxscript.h"
#include "ui/ScriptBridge.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved);

TEST(WindowsEmbeddedScript, RunsFromTheResourceAndDefinesTheEntryFunctions) {
    DllMain(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    ASSERT_FALSE(scriptLoaded);
    RunEmbeddedScript();
    EXPECT_TRUE(scriptLoaded);
    for (const wchar_t* name :
         {L"fn_From_Cpp_ShowKaleid_Dialog", L"fn_From_Cpp_UpdateKaleid_Dialog",
          L"fn_From_Cpp_CloseKaleid_Dialog"}) {
        EXPECT_NE(globals->get(Name::intern(name)), nullptr) << name;
    }
    EXPECT_EQ(globals->get(Name::intern(L"fn_From_Cpp_NoSuchFunction")), nullptr);
}
