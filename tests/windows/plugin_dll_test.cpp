// Each Kaleidra.dlt and KaleidraUVJitter.dlt of the Windows build, loaded with LoadLibraryW as
// the host loads it: their exports, strings and resources through the platform's own calls, and
// their sample sets, each compared with what the Linux build gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imtl.h"
#include "iparamb2.h"
#include "map/MultiMapParamIDs.h"
#include "standin/ReferenceChains.h"
#include "tests/support/dialog_template_reader.h"
#include "tests/windows/SampleSet.h"
#include "tests/windows/WindowsTestPaths.h"
#include "uvjitter/UVJitterParamIDs.h"

namespace {

struct HostVersion {
    int year;
    ULONG libVersion;
};
const HostVersion kHostVersions[] = {
    {2022, 0x5DC03C00}, {2023, 0x61A83E00}, {2024, 0x65904000}, {2025, 0x69784200}};

std::wstring Widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

std::string Reference(const std::string& name) {
    return TestPaths().reference + "/" + name;
}

// One plug-in file, loaded by full path once per program and kept loaded, as the host keeps
// its plug-ins: maps a failed test left behind must not outlive their code.
class Plugin {
public:
    explicit Plugin(int year, const std::wstring& file = L"Kaleidra.dlt") {
        static std::map<std::wstring, HMODULE> loaded;
        HMODULE& cached = loaded[std::to_wstring(year) + L"\\" + file];
        if (cached == nullptr) {
            const std::wstring relative =
                Widen(TestPaths().plugins) + L"\\" + std::to_wstring(year) + L"\\" + file;
            wchar_t full[MAX_PATH];
            if (GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr) != 0) {
                cached = LoadLibraryW(full);
            }
        }
        module = cached;
    }

    template <class Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    ClassDesc* MapClass() const { return Export<ClassDesc* (*)(int)>("LibClassDesc")(0); }

    HMODULE module = nullptr;
};

// A resource's bytes through the platform's calls; empty with found false when absent.
Bytes ResourceBytes(HMODULE module, int id, LPCWSTR type, bool* found) {
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    *found = info != nullptr;
    if (info == nullptr) {
        return {};
    }
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info)));
    return Bytes(data, data + SizeofResource(module, info));
}

TEST(WindowsPlugin, EveryBuildLoadsWithItsSixExportsAndItsHostVersion) {
    for (const HostVersion& host : kHostVersions) {
        SCOPED_TRACE(host.year);
        Plugin plugin(host.year);
        ASSERT_NE(plugin.module, nullptr) << "LoadLibraryW failed: " << GetLastError();
        for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion",
                                 "LibInitialize", "LibShutdown"}) {
            EXPECT_NE(GetProcAddress(plugin.module, name), nullptr) << name;
        }
        EXPECT_EQ(plugin.Export<ULONG (*)()>("LibVersion")(), host.libVersion);
        EXPECT_EQ(plugin.Export<int (*)()>("LibNumberClasses")(), 1);
        EXPECT_EQ(plugin.Export<int (*)()>("LibInitialize")(), TRUE);
        EXPECT_EQ(plugin.Export<int (*)()>("LibShutdown")(), TRUE);
        const MCHAR* description = plugin.Export<const MCHAR* (*)()>("LibDescription")();
        ASSERT_NE(description, nullptr);
        EXPECT_STREQ(description, L"Brindle Kaleidra");

        // The handle DllMain recorded is the module the loader made.
        ClassDesc* cd = plugin.MapClass();
        ASSERT_NE(cd, nullptr);
        EXPECT_EQ(plugin.Export<ClassDesc* (*)(int)>("LibClassDesc")(7), cd);
        EXPECT_EQ(cd->HInstance(), plugin.module);
        EXPECT_STREQ(cd->ClassName(), L"Kaleidra");
        EXPECT_STREQ(cd->InternalName(), L"Kaleidra");
        EXPECT_TRUE(cd->ClassID() == Class_ID(0x55C6D763, 0xC637BB2E));
        EXPECT_EQ(cd->SuperClassID(), static_cast<SClass_ID>(TEXMAP_CLASS_ID));
        EXPECT_EQ(cd->IsPublic(), TRUE);
    }
}

TEST(WindowsPlugin, StringTableAsTheLinuxBuildHasIt) {
    Plugin plugin(2025);
    ASSERT_NE(plugin.module, nullptr);
    wchar_t buffer[512];
    const Bytes strings = StringTableDump([&](int id) -> const wchar_t* {
        return LoadStringW(plugin.module, static_cast<UINT>(id), buffer, 512) != 0 ? buffer
                                                                                   : nullptr;
    });
    bool ok = false;
    const Bytes fromLinux = ReadFileBytes(Reference("strings.bin"), &ok);
    ASSERT_TRUE(ok) << "no Linux reference in " << TestPaths().reference;
    EXPECT_EQ(FirstDifference(fromLinux, strings), "equal");
    EXPECT_EQ(LoadStringW(plugin.module, 9999, buffer, 512), 0);

    // Strings 1, 4 and 252 as the plug-in's own loader gives them to the host.
    auto* map = static_cast<Texmap*>(plugin.MapClass()->Create(FALSE));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->SubAnimName(0, true), MSTR(L"Parameters"));
    map->DeleteThis();
}

// A template as text, one field per line, with predefined control classes in upper case: the
// platform's resource compiler keeps "Button" as a name where ours writes its ordinal, and
// Windows reads both alike.
std::string Describe(const Bytes& bytes) {
    const DecodedDialog d = DialogTemplateReader(bytes.data(), bytes.size()).Read();
    std::ostringstream text;
    text << std::hex << "style " << d.style << " ex " << d.exStyle << " help " << d.helpId
         << std::dec << " at " << d.x << ',' << d.y << ' ' << d.cx << 'x' << d.cy << " caption "
         << d.caption.size() << " font " << d.pointSize << ' ' << d.weight << ' ' << int{d.italic}
         << ' ' << int{d.charset} << ' ' << std::string(d.typeface.begin(), d.typeface.end())
         << " items " << d.itemCount << '\n';
    for (const DecodedDialogItem& item : d.items) {
        std::string windowClass = item.windowClass;
        for (char& c : windowClass) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        text << std::hex << item.style << ' ' << item.exStyle << ' ' << item.helpId << std::dec
             << ' ' << item.id << ' ' << windowClass << " at " << item.x << ',' << item.y << ' '
             << item.cx << 'x' << item.cy << " title "
             << (item.titleIsOrdinal ? "#" + std::to_string(item.titleOrdinal)
                                     : std::string(item.title.begin(), item.title.end()))
             << " extra " << item.extraCount << '\n';
    }
    return text.str();
}

TEST(WindowsPlugin, ResourcesAsTheLinuxBuildEmbedsThem) {
    Plugin plugin(2025);
    ASSERT_NE(plugin.module, nullptr);
    CreateDirectoryW(Widen(TestPaths().output).c_str(), nullptr);
    const struct {
        int id;
        LPCWSTR type;
        const char* reference;
        bool sameBytes;  // else the same template
    } cases[] = {{114, RT_DIALOG, "dialog-114.bin", false},
                 {103, RT_BITMAP, "bitmap-103.bin", true},
                 {253, L"Maxscript", "script-253.bin", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        bool found = false;
        const Bytes bytes = ResourceBytes(plugin.module, c.id, c.type, &found);
        ASSERT_TRUE(found);
        // Kept beside the samples, to look at when they differ.
        WriteFileBytes(TestPaths().output + "/" + c.reference, bytes);
        bool ok = false;
        const Bytes fromLinux = ReadFileBytes(Reference(c.reference), &ok);
        ASSERT_TRUE(ok) << "no Linux reference in " << TestPaths().reference;
        if (c.sameBytes) {
            EXPECT_EQ(FirstDifference(fromLinux, bytes), "equal");
        } else {
            EXPECT_EQ(Describe(bytes), Describe(fromLinux));
        }
    }
    // The script resource holds the window's script file byte for byte.
    bool found = false;
    const Bytes script = ResourceBytes(plugin.module, 253, L"MAXSCRIPT", &found);
    ASSERT_TRUE(found);
    bool ok = false;
    const Bytes file = ReadFileBytes(TestPaths().windowScript, &ok);
    ASSERT_TRUE(ok) << TestPaths().windowScript;
    EXPECT_EQ(FirstDifference(file, script), "equal");
    EXPECT_TRUE(ResourceBytes(plugin.module, 254, L"MAXSCRIPT", &found).empty());
    EXPECT_FALSE(found);
}

// A sample set of each host version's build of `file`, written beside the other outputs (the
// script compares them too) and compared with the Linux build's.
void ExpectSampleSetsAsOnLinux(const std::wstring& file, const std::string& prefix,
                               Bytes (*evaluate)(ClassDesc*)) {
    CreateDirectoryW(Widen(TestPaths().output).c_str(), nullptr);
    for (const HostVersion& host : kHostVersions) {
        SCOPED_TRACE(host.year);
        Plugin plugin(host.year, file);
        ASSERT_NE(plugin.module, nullptr);
        const Bytes samples = evaluate(plugin.MapClass());
        const std::string name = prefix + std::to_string(host.year) + ".bin";
        EXPECT_TRUE(WriteFileBytes(TestPaths().output + "/" + name, samples));
        bool ok = false;
        const Bytes fromLinux = ReadFileBytes(Reference(name), &ok);
        ASSERT_TRUE(ok) << "no Linux reference in " << TestPaths().reference;
        EXPECT_GT(samples.size(), 4000u * 8u * 4u) << "several thousand samples";
        EXPECT_EQ(FirstDifference(fromLinux, samples), "equal");
    }
}

TEST(WindowsPlugin, SampleSetBitIdenticalToTheLinuxBuild) {
    ExpectSampleSetsAsOnLinux(L"Kaleidra.dlt", "samples-", EvaluateSampleSet);
}

// KaleidraUVJitter.dlt, the second plug-in file of the family: its own exports, class, string
// table and dialog, the same as the Linux build's.
const wchar_t* const kUVJitterFile = L"KaleidraUVJitter.dlt";

TEST(WindowsUVJitterPlugin, EveryBuildLoadsWithItsSixExportsAndItsOneClass) {
    for (const HostVersion& host : kHostVersions) {
        SCOPED_TRACE(host.year);
        Plugin plugin(host.year, kUVJitterFile);
        ASSERT_NE(plugin.module, nullptr) << "LoadLibraryW failed: " << GetLastError();
        EXPECT_NE(plugin.module, Plugin(host.year).module);
        for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion",
                                 "LibInitialize", "LibShutdown"}) {
            EXPECT_NE(GetProcAddress(plugin.module, name), nullptr) << name;
        }
        EXPECT_EQ(plugin.Export<ULONG (*)()>("LibVersion")(), host.libVersion);
        EXPECT_EQ(plugin.Export<int (*)()>("LibNumberClasses")(), 1);
        EXPECT_EQ(plugin.Export<int (*)()>("LibInitialize")(), TRUE);
        EXPECT_EQ(plugin.Export<int (*)()>("LibShutdown")(), TRUE);
        const MCHAR* description = plugin.Export<const MCHAR* (*)()>("LibDescription")();
        ASSERT_NE(description, nullptr);
        EXPECT_STREQ(description, L"Brindle Kaleidra UV Jitter");

        ClassDesc* cd = plugin.MapClass();
        ASSERT_NE(cd, nullptr);
        EXPECT_EQ(cd->HInstance(), plugin.module);
        EXPECT_STREQ(cd->ClassName(), L"Kaleidra UV Jitter");
        EXPECT_STREQ(cd->InternalName(), L"KaleidraUVJitter");
        EXPECT_TRUE(cd->ClassID() == Class_ID(0xF1ED2B76, 0x264A68E2));
        EXPECT_EQ(cd->SuperClassID(), static_cast<SClass_ID>(TEXMAP_CLASS_ID));
        // Kaleidra.dlt's strings stay its own.
        EXPECT_STREQ(Plugin(host.year).MapClass()->ClassName(), L"Kaleidra");
    }
}

TEST(WindowsUVJitterPlugin, StringsAndDialogAsTheLinuxBuildHasThem) {
    Plugin plugin(2025, kUVJitterFile);
    ASSERT_NE(plugin.module, nullptr);
    wchar_t buffer[512];
    const Bytes strings = StringTableDump([&](int id) -> const wchar_t* {
        return LoadStringW(plugin.module, static_cast<UINT>(id), buffer, 512) != 0 ? buffer
                                                                                   : nullptr;
    });
    bool ok = false;
    const Bytes stringsFromLinux = ReadFileBytes(Reference("uvjitter-strings.bin"), &ok);
    ASSERT_TRUE(ok) << "no Linux reference in " << TestPaths().reference;
    EXPECT_EQ(FirstDifference(stringsFromLinux, strings), "equal");

    bool found = false;
    const Bytes dialog = ResourceBytes(plugin.module, 120, RT_DIALOG, &found);
    ASSERT_TRUE(found);
    const Bytes dialogFromLinux = ReadFileBytes(Reference("uvjitter-dialog-120.bin"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Describe(dialog), Describe(dialogFromLinux));
    // Only its own resources: none of Kaleidra.dlt's.
    EXPECT_TRUE(ResourceBytes(plugin.module, 114, RT_DIALOG, &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(ResourceBytes(plugin.module, 253, L"MAXSCRIPT", &found).empty());
    EXPECT_FALSE(found);

    auto* map = static_cast<Texmap*>(plugin.MapClass()->Create(FALSE));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->SubAnimName(0, true), MSTR(L"Parameters"));
    EXPECT_EQ(map->GetSubTexmapSlotName(0, true), MSTR(L"Texture"));
    map->DeleteThis();
}

// Placements (offsets, turns by the plug-in's own sine and cosine, log-uniform scales, flips)
// and hex blends (whole and fractional exponents, the contrast-keeping blend) on both builds.
TEST(WindowsUVJitterPlugin, SampleSetBitIdenticalToTheLinuxBuild) {
    ExpectSampleSetsAsOnLinux(kUVJitterFile, "uvjitter-samples-", EvaluateJitterSampleSet);
}

// The longest chain references allow, of both files' maps, updated, cloned and deleted on the
// program's main thread, which has the 1 MB of stack a Windows program's main thread has (the
// program is linked so).
TEST(WindowsPluginChains, TheLongestChainGoesThroughTheMainThreadsStack) {
    const Plugin multiMap(2025);
    const Plugin uvJitter(2025, kUVJitterFile);
    const struct {
        const char* what;
        bool (*isMultiMap)(int level);  // by level from the bottom
    } kinds[] = {
        {"MultiMaps", [](int) { return true; }},
        {"UV Jitters", [](int) { return false; }},
        {"both in turn", [](int level) { return level % 2 == 0; }},
    };
    const int length = static_cast<int>(kMaxReferenceChain);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        Texmap* top = nullptr;
        for (int level = 0; level < length; ++level) {
            const bool multi = kind.isMultiMap(level);
            auto* map =
                static_cast<Texmap*>((multi ? multiMap : uvJitter).MapClass()->Create(FALSE));
            ASSERT_NE(map, nullptr);
            if (top != nullptr && multi) {
                map->GetParamBlock(0)->Append(pb_submaps, 1, &top);
            } else if (top != nullptr) {
                map->GetParamBlock(0)->SetValue(jp_texture, 0, top);
            }
            ASSERT_EQ(map->GetSubTexmap(0), top);
            top = map;
        }
        Interval valid = FOREVER;
        top->Update(0, valid);

        RemapDir& remap = NewRemapDir();
        auto* clone = static_cast<Texmap*>(remap.CloneRef(top));
        remap.DeleteThis();
        ASSERT_NE(clone, nullptr);
        int cloned = 0;
        for (Texmap* map = clone; map != nullptr; map = map->GetSubTexmap(0)) {
            ++cloned;
        }
        EXPECT_EQ(cloned, length);
        clone->DeleteThis();
        top->DeleteThis();
    }
}

}  // namespace
