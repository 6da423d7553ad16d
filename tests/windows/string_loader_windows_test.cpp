// The plug-in's module handle and string loader with the platform's LoadStringW: the plug-in's
// objects are linked into this program, which carries the plug-in's resources (compiled by the
// platform's resource compiler), so the program's own module stands for Kaleidra.dlt.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "map/DllEntry.h"
#include "resources/resource.h"
#include "tests/windows/SampleSet.h"
#include "tests/windows/WindowsTestPaths.h"

// The plug-in's entry point; the platform's headers leave its declaration to the module.
extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved);

namespace {

// Taken while static objects are built, before anything could call DllMain.
const HINSTANCE kHandleAtLoad = hInstance;

HINSTANCE ProgramModule() {
    return GetModuleHandleW(nullptr);
}

// A DLL of strings 510, 511, 512 and 600 of that many letters, an empty string 42 and string 1
// (long_strings.rc).
HINSTANCE LongStringsModule() {
    static const HINSTANCE module = LoadLibraryW(L"kaleidra_long_strings.dll");
    return module;
}

class WindowsStringLoader : public ::testing::Test {
protected:
    void SetUp() override { hInstance = nullptr; }
    void TearDown() override { hInstance = nullptr; }
};

TEST_F(WindowsStringLoader, NothingBeforeTheEntryPointThenTheHandleItRecords) {
    EXPECT_EQ(kHandleAtLoad, nullptr);
    EXPECT_EQ(GetString(IDS_LIBDESCRIPTION), nullptr);
    EXPECT_EQ(DllMain(ProgramModule(), DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, ProgramModule());
    const DWORD otherReasons[] = {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH};
    for (DWORD reason : otherReasons) {
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), TRUE);
        EXPECT_EQ(hInstance, ProgramModule()) << reason;
    }
}

TEST_F(WindowsStringLoader, EveryStringAsTheLinuxBuildLoadsIt) {
    DllMain(ProgramModule(), DLL_PROCESS_ATTACH, nullptr);
    const Bytes strings = StringTableDump([](int id) { return GetString(id); });
    bool ok = false;
    const Bytes fromLinux = ReadFileBytes(TestPaths().reference + "/strings.bin", &ok);
    ASSERT_TRUE(ok) << "no Linux reference in " << TestPaths().reference;
    EXPECT_EQ(FirstDifference(fromLinux, strings), "equal");

    const struct {
        int id;
        const wchar_t* text;
    } cases[] = {{IDS_LIBDESCRIPTION, L"Brindle Kaleidra"},
                 {IDS_PARAMS, L"Parameters"},
                 {IDS_CLASS_NAME, L"Kaleidra"},
                 {IDS_OCCURANCE_HUE, L"Occurance Hue"}};
    for (const auto& c : cases) {
        const MCHAR* text = GetString(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_STREQ(text, c.text);
    }
    for (int id : {0, 2, 5, 262, 1079, 9999, 65535, -1, 70000}) {
        EXPECT_EQ(GetString(id), nullptr) << id;
    }
}

TEST_F(WindowsStringLoader, OneSharedBufferOverwrittenByTheNextLoad) {
    DllMain(ProgramModule(), DLL_PROCESS_ATTACH, nullptr);
    const MCHAR* first = GetString(IDS_LIBDESCRIPTION);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetString(IDS_CLASS_NAME), first);
    EXPECT_STREQ(first, L"Kaleidra");
}

TEST_F(WindowsStringLoader, LongTextsAreCutTo511CharactersAndEmptyOnesAreNull) {
    ASSERT_NE(LongStringsModule(), nullptr) << GetLastError();
    DllMain(LongStringsModule(), DLL_PROCESS_ATTACH, nullptr);
    const struct {
        int id;
        std::size_t expectedLength;
    } cases[] = {{510, 510}, {511, 511}, {512, 511}, {600, 511}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const MCHAR* text = GetString(c.id);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wcslen(text), c.expectedLength);
        std::wstring letters;
        for (std::size_t i = 0; i < c.expectedLength; ++i) {
            letters += static_cast<wchar_t>(L'A' + i % 26);
        }
        EXPECT_EQ(std::wstring(text), letters);
    }
    EXPECT_EQ(GetString(42), nullptr);
    EXPECT_NE(GetString(1), nullptr);
}

}  // namespace
