// The plug-in's folders compile against the host SDK as it ships: every header a plug-in source
// includes is an SDK or Windows header, a C++ standard header, or one of the plug-in's own
// headers named by its folder-qualified path. A header only our stand-in host has (anything
// under host/include/standin/, or a name the SDK does not ship) fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/include_scan.h"

namespace fs = std::filesystem;

namespace {

// The SDK headers the plug-in may include, by the SDK's own file names.
const std::set<std::string> kSdkHeaders = {
    "acolor.h",    "animtbl.h",    "baseinterface.h",
    "box3.h",      "color.h",      "containers/Array.h",
    "hold.h",      "hsv.h",        "ifnpub.h",
    "imtl.h",      "inode.h",      "interval.h",
    "ipoint2.h",   "iparamb2.h",   "iparamm2.h",
    "max.h",       "maxapi.h",     "maxheap.h",
    "maxtypes.h",  "maxversion.h", "notify.h",
    "paramtype.h", "plugapi.h",    "point2.h",
    "point3.h",    "ref.h",        "stdmat.h",
    "strclass.h",  "tab.h",
};

// The script runtime's SDK headers, for the bridge to the embedded script: MAXClass is declared
// in maxclasses.h, MAXWrapper in mxsobjects.h (the SDK has no maxscript/maxwrapper.h).
const std::set<std::string> kScriptSdkHeaders = {"maxscript/maxscript.h",
                                                 "maxscript/maxwrapper/maxclasses.h",
                                                 "maxscript/maxwrapper/mxsobjects.h"};

// The Windows headers (the resource script's, and the shell's for opening a web page).
const std::set<std::string> kWindowsHeaders = {"shellapi.h", "windows.h", "winres.h", "wingdi.h"};

// The C++ standard library headers the plug-in may include.
const std::set<std::string> kStandardHeaders = {
    "algorithm", "array",  "atomic", "cfloat", "climits", "cmath",       "cstddef", "cstdint",
    "cstring",   "limits", "memory", "new",    "string",  "type_traits", "utility", "vector",
};

// The plug-in's folders and the files in them that are scanned.
const char* const kPluginFolders[] = {"core", "map", "ui", "uvjitter", "resources"};

bool IsScanned(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".inl" || ext == ".rc";
}

// Why the include is not allowed, or empty when it is.
std::string Problem(const fs::path& root, const fs::path& file, const std::string& name) {
    if (kSdkHeaders.count(name) || kScriptSdkHeaders.count(name) || kWindowsHeaders.count(name) ||
        kStandardHeaders.count(name)) {
        return {};
    }
    const std::string folder = name.substr(0, name.find('/'));
    for (const char* own : kPluginFolders) {
        if (folder == own && name.size() > folder.size() + 1) {
            return fs::is_regular_file(root / name) ? std::string()
                                                    : "names no file of the plug-in";
        }
    }
    // The resource compiler, like the Windows one, finds a script's header beside it.
    // A header the build writes from a template beside the script (KaleidraVersion.h.in) is
    // found through the compiler's include folders.
    if (file.extension() == ".rc" && name.find('/') == std::string::npos &&
        (fs::is_regular_file(file.parent_path() / name) ||
         fs::is_regular_file(file.parent_path() / (name + ".in")))) {
        return {};
    }
    return "is neither an SDK, Windows or standard header nor a folder-qualified plug-in header";
}

// Every disallowed include in the plug-in's folders under root, one per line.
std::string DisallowedIncludes(const fs::path& root) {
    std::ostringstream report;
    for (const char* folder : kPluginFolders) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !IsScanned(entry.path())) {
                continue;
            }
            for (const Include& inc : IncludesOf(entry.path())) {
                const std::string why = Problem(root, entry.path(), inc.name);
                if (!why.empty()) {
                    report << fs::relative(entry.path(), root).string() << ':' << inc.line << ": \""
                           << inc.name << "\" " << why << '\n';
                }
            }
        }
    }
    return report.str();
}

// A throw-away tree with the plug-in's folders, for showing what the check refuses.
class PluginScratchTree : public ScratchTree {
public:
    PluginScratchTree() : ScratchTree({std::begin(kPluginFolders), std::end(kPluginFolders)}) {
        Write("core/ShadingCore.h", "#pragma once\n");
        Write("resources/resource.h", "#define IDS_X 1\n");
    }
};

}  // namespace

TEST(PluginIncludes, PluginSourcesIncludeOnlySdkWindowsStandardAndOwnHeaders) {
    EXPECT_EQ(DisallowedIncludes(KALEIDRA_SOURCE_DIR), "");
}

TEST(PluginIncludes, RefusesStandInUnqualifiedAndUnknownHeaders) {
    struct Case {
        const char* file;
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"map/A.cpp", "#include \"imtl.h\"\n#include <vector>\n", true},
        {"map/B.cpp", "#include \"core/ShadingCore.h\"\n", true},
        {"resources/K.rc", "#include <winres.h>\n#include \"resource.h\"\n", true},
        {"map/C.cpp", "#include \"standin/ModuleResources.h\"\n", false},
        {"core/D.cpp", "#include \"IRedrawSuspend.h\"\n", false},
        {"map/E.cpp", "#include \"ShadingCore.h\"\n", false},           // own header, unqualified
        {"ui/F.cpp", "#include \"core/Missing.h\"\n", false},           // no such plug-in file
        {"map/G.cpp", "  #  include <SimpleShadeContext.h>\n", false},  // a host application header
        {"map/H.cpp", "#include \"resource.h\"\n", false},  // only a script finds it beside it
        {"map/I.cpp", "#include \"host/include/imtl.h\"\n", false},
        {"ui/J.cpp", "#include \"maxscript/maxwrapper.h\"\n", false},  // no such SDK header
        {"ui/K.cpp", "#include \"winapi/windows.h\"\n", false},        // the stand-in's folder
    };
    for (const Case& c : cases) {
        PluginScratchTree tree;
        tree.Write(c.file, c.text);
        const std::string report = DisallowedIncludes(tree.root);
        EXPECT_EQ(report.empty(), c.allowed) << c.file << ": " << c.text << report;
        if (!c.allowed) {
            EXPECT_NE(report.find(c.file), std::string::npos) << report;
        }
    }
}
