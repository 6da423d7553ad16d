// The texture-manager window's script run on its own, in a program of its own (its names are
// interned with the script's spelling, which other programs' printing tests would see): it
// defines its functions and its structure, and updating or closing without a window does
// nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/script_test_support.h"

namespace {

std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// A global function looked up the way native callers do: through its cell(s).
Value* global_function(const wchar_t* name) {
    Value* v = globals->get(Name::intern(name));
    while (v && (is_globalthunk(v) || is_constglobalthunk(v))) {
        v = static_cast<GlobalThunk*>(v)->cell;
    }
    return v;
}

TEST(WindowScript, DefinesItsGlobalsAndStructureAndOpensNothing) {
    init_MAXScript();
    clear_script_error_log();
    std::ifstream file(KALEIDRA_SOURCE_DIR "/ui/script/KaleidraListView.ms");
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(ExecuteMAXScriptScript(std::wstring(bytes.begin(), bytes.end()).c_str(),
                                     MAXScript::ScriptSource::NonEmbedded, TRUE, nullptr, TRUE),
              TRUE);
    // Running it defines the window's functions and structure and touches no .NET object:
    // this program has no .NET bridge, so any use of one would have failed the run.
    for (const wchar_t* name : {L"getStruct",
                                L"getTexture",
                                L"Kldx_GetUserFileSelection",
                                L"Kldx_AddColumns",
                                L"Kldx_PopulateList",
                                L"Kldx_evAddBitmap",
                                L"Kldx_evRemoveBitmap",
                                L"Kldx_evReloadBitmaps",
                                L"Kldx_evShowNubSelection",
                                L"Kldx_evNUDTextEntered",
                                L"Kldx_evNUDMouseDown",
                                L"Kldx_evNUDMouseMove",
                                L"Kldx_evToggleOnOff",
                                L"Kldx_evListViewMouseDown",
                                L"Kldx_evListViewMouseUp",
                                L"Kldx_evFormClosed",
                                L"Kldx_GenerateBitmapButtons",
                                L"Kldx_GenerateDataView",
                                L"Kldx_GenerateListView",
                                L"fn_From_Cpp_ShowKaleid_Dialog",
                                L"fn_From_Cpp_UpdateKaleid_Dialog",
                                L"fn_From_Cpp_CloseKaleid_Dialog"}) {
        EXPECT_NE(global_function(name), nullptr) << Narrow(name);
    }
    EXPECT_EQ(run_script(L"w = KaleidraListView()\n"
                         L"#(w.m_valueSpinner, w.m_selectedIndex, w.m_theListView, w.m_texture, "
                         L"w.m_form, w.m_lastMousePos, w.m_curVal, w.m_isMouseDown)")
                  .result,
              L"#(undefined, 0, undefined, undefined, undefined, undefined, undefined, "
              L"undefined)");
    // Without a window, updating and closing do nothing.
    for (const wchar_t* name :
         {L"fn_From_Cpp_UpdateKaleid_Dialog", L"fn_From_Cpp_CloseKaleid_Dialog"}) {
        Value* arg = &undefined;
        EXPECT_EQ(global_function(name)->apply(&arg, 1), &undefined) << Narrow(name);
    }
    EXPECT_TRUE(script_error_log().empty());
}

}  // namespace
