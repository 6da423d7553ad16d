// The stand-in host's libraries keep their layers: a file belongs to the library of its folder,
// and includes only its own library's headers, the SDK surface (host/include) where the library
// may use it, and headers of the libraries below it, each by its path from the repository root.
// The table is the one in the README; a file that reaches up a layer, into the plug-in, or into
// a third-party library its own library does not use fails here. OpenImageIO and Qt belong to
// the modules the application opens on first use (host/imageio, host/app/qt): an include of
// either anywhere else would load it into every command again. The libraries behind the SDK
// surface (the SDK's runtime, the script runtime) keep their own headers to themselves: the
// others reach them only through host/include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/include_scan.h"

namespace fs = std::filesystem;

namespace {

struct Library {
    std::string folder;                   // its folder, from the repository root
    std::vector<std::string> uses;        // folders of the libraries it may use directly
    std::vector<std::string> thirdParty;  // the outside libraries it may include
    bool privateHeaders = false;          // its headers are for its own files only
};

// Which library may use which: the README's table of the host's libraries.
const std::vector<Library> kLibraries = {
    {"host/include", {}, {}},
    {"host/runtime", {"host/include"}, {}, true},
    {"host/text", {}, {}},
    {"host/files", {}, {}},
    {"host/tools/rc", {"host/text"}, {}},
    {"host/maxscript", {"host/include", "host/runtime", "host/text", "host/files"}, {}, true},
    {"host/dotnet", {"host/maxscript"}, {"pugixml", "PCRE2"}},
    {"host/dotnet/forms", {"host/dotnet"}, {"Qt"}},
    {"host/ui", {"host/runtime"}, {"Qt"}},
    {"host/imageio", {}, {"OpenImageIO"}},
    {"host/classes",
     {"host/runtime", "host/text", "host/files", "host/imageio"},
     {"nlohmann-json"}},
    {"host/scripting", {"host/maxscript", "host/dotnet", "host/classes"}, {}},
    {"host/app", {"host/classes", "host/scripting"}, {"oneTBB", "nlohmann-json"}},
    {"host/app/qt", {"host/app", "host/ui", "host/dotnet/forms"}, {"Qt"}},
    {"tools/kaleidra", {"host/app"}, {"CLI11"}},
};

// The runtime is what the plug-in links on every platform: the C++ standard library only, and
// the loader's call that names a module by an address inside it.
const std::set<std::string> kRuntimeSystemHeaders = {"dlfcn.h"};

// The library whose folder holds path (the deepest matching folder), or null.
const Library* LibraryOf(const std::vector<Library>& libraries, const std::string& path) {
    const Library* best = nullptr;
    for (const Library& lib : libraries) {
        if (path.rfind(lib.folder + "/", 0) == 0 &&
            (best == nullptr || lib.folder.size() > best->folder.size())) {
            best = &lib;
        }
    }
    return best;
}

// lib's folder and those of every library it uses, directly or through another.
std::set<std::string> Reachable(const std::vector<Library>& libraries, const Library& lib) {
    std::set<std::string> seen{lib.folder};
    std::vector<std::string> todo(lib.uses.begin(), lib.uses.end());
    while (!todo.empty()) {
        const std::string folder = todo.back();
        todo.pop_back();
        if (!seen.insert(folder).second) {
            continue;
        }
        for (const Library& other : libraries) {
            if (other.folder == folder) {
                todo.insert(todo.end(), other.uses.begin(), other.uses.end());
            }
        }
    }
    return seen;
}

// The outside library an angled include belongs to, or empty for the standard and system ones.
std::string ThirdPartyOf(const std::string& name) {
    if (name[0] == 'Q') {
        return "Qt";
    }
    const std::pair<const char*, const char*> prefixes[] = {
        {"OpenImageIO/", "OpenImageIO"},
        {"nlohmann/", "nlohmann-json"},
        {"tbb/", "oneTBB"},
        {"oneapi/", "oneTBB"},
        {"CLI/", "CLI11"},
        {"pugixml.hpp", "pugixml"},
        {"pcre2.h", "PCRE2"},
    };
    for (const auto& [prefix, library] : prefixes) {
        if (name.rfind(prefix, 0) == 0) {
            return library;
        }
    }
    return {};
}

// Whether name is a header of the SDK surface: one of the SDK's, or a Windows header that the
// stand-in provides (host/include/winapi, on the include path where the platform has none).
bool IsSdkHeader(const fs::path& root, const std::string& name) {
    return fs::is_regular_file(root / "host/include" / name) ||
           fs::is_regular_file(root / "host/include/winapi" / name);
}

// Why file (of library lib) may not include inc, or empty when it may.
std::string Problem(const std::vector<Library>& libraries, const fs::path& root, const Library& lib,
                    const fs::path& file, const Include& inc) {
    const std::set<std::string> reachable = Reachable(libraries, lib);
    if (inc.angled) {
        const std::string outside = ThirdPartyOf(inc.name);
        if (!outside.empty()) {
            return std::count(lib.thirdParty.begin(), lib.thirdParty.end(), outside) != 0
                       ? std::string()
                       : "is " + outside + ", which " + lib.folder + " does not use";
        }
        if (lib.folder == "host/runtime" && inc.name.find('.') != std::string::npos &&
            kRuntimeSystemHeaders.count(inc.name) == 0) {
            return "is not a C++ standard header";
        }
        return {};
    }
    // Inside the SDK surface, its headers find each other as the SDK's do.
    if (lib.folder == "host/include") {
        return fs::is_regular_file(file.parent_path() / inc.name) || IsSdkHeader(root, inc.name)
                   ? std::string()
                   : "names no SDK header";
    }
    const Library* target = LibraryOf(libraries, inc.name);
    if (target == nullptr) {
        if (IsSdkHeader(root, inc.name)) {
            return reachable.count("host/include") != 0
                       ? std::string()
                       : "is an SDK header, which " + lib.folder + " does not use";
        }
        // The version header, which the build writes from resources/KaleidraVersion.h.in.
        if (inc.name.find('/') == std::string::npos &&
            fs::is_regular_file(root / "resources" / (inc.name + ".in"))) {
            return {};
        }
        return "is not named by its path from the repository root";
    }
    if (target->folder == "host/include") {
        return "names the SDK surface by its folder instead of the SDK's header name";
    }
    if (!fs::is_regular_file(root / inc.name)) {
        return "names no file";
    }
    if (reachable.count(target->folder) == 0) {
        return "belongs to " + target->folder + ", which " + lib.folder + " may not use";
    }
    if (target != &lib && target->privateHeaders) {
        return "is private to " + target->folder + ", which others use through host/include";
    }
    return {};
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// Every include under root that breaks the layers, one per line.
std::string LayerViolations(const std::vector<Library>& libraries, const fs::path& root) {
    std::ostringstream report;
    for (const Library& lib : libraries) {
        if (!fs::is_directory(root / lib.folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / lib.folder)) {
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            // A subfolder that is a library of its own is checked as that library.
            if (!entry.is_regular_file() || !IsSource(entry.path()) ||
                LibraryOf(libraries, relative) != &lib) {
                continue;
            }
            for (const Include& inc : IncludesOf(entry.path())) {
                const std::string why = Problem(libraries, root, lib, entry.path(), inc);
                if (!why.empty()) {
                    report << relative << ':' << inc.line << ": \"" << inc.name << "\" " << why
                           << '\n';
                }
            }
        }
    }
    return report.str();
}

}  // namespace

TEST(HostLayers, EveryLibraryIncludesOnlyWhatItsLayerMayUse) {
    EXPECT_EQ(LayerViolations(kLibraries, KALEIDRA_SOURCE_DIR), "");
}

TEST(HostLayers, TheTableNamesEveryLibraryFolderOnce) {
    std::set<std::string> folders;
    for (const Library& lib : kLibraries) {
        EXPECT_TRUE(folders.insert(lib.folder).second) << lib.folder;
        EXPECT_TRUE(fs::is_directory(fs::path(KALEIDRA_SOURCE_DIR) / lib.folder)) << lib.folder;
        EXPECT_TRUE(
            lib.folder == "host/include" ||
            fs::is_regular_file(fs::path(KALEIDRA_SOURCE_DIR) / lib.folder / "CMakeLists.txt"))
            << lib.folder << " has no CMakeLists.txt of its own";
    }
    // Every folder under host/ with a build file of its own is a library of the table.
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(KALEIDRA_SOURCE_DIR) / "host")) {
        if (entry.path().filename() == "CMakeLists.txt" &&
            entry.path().parent_path() != fs::path(KALEIDRA_SOURCE_DIR) / "host") {
            const std::string folder =
                fs::relative(entry.path().parent_path(), KALEIDRA_SOURCE_DIR).generic_string();
            EXPECT_EQ(folders.count(folder), 1u) << folder << " builds a library the table lacks";
        }
    }
}

TEST(HostLayers, RefusesUpwardPlugInUnqualifiedAndForeignIncludes) {
    struct Case {
        const char* file;
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"host/scripting/A.cpp", "#include \"host/classes/Scene.h\"\n#include <vector>\n", true},
        {"host/imageio/B.cpp", "#include <OpenImageIO/imageio.h>\n", true},
        {"host/app/qt/R.cpp", "#include \"host/app/Renderer.h\"\n#include <QWidget>\n", true},
        {"host/app/C.cpp", "#include \"host/dotnet/Net.h\"\n", true},  // through scripting
        {"host/maxscript/P.cpp", "#include \"host/maxscript/Values.h\"\n", true},  // its own
        {"host/dotnet/forms/D.cpp", "#include \"host/dotnet/Net.h\"\n#include <QWidget>\n", true},
        {"host/classes/E.cpp", "#include \"host/app/Renderer.h\"\n", false},      // up a layer
        {"host/dotnet/F.cpp", "#include \"host/dotnet/forms/Form.h\"\n", false},  // into forms
        {"host/app/G.cpp", "#include \"map/MultiMap.h\"\n", false},               // the plug-in
        {"host/classes/H.cpp", "#include \"Scene.h\"\n", false},                  // unqualified
        {"host/classes/I.cpp", "#include \"host/classes/Missing.h\"\n", false},
        {"host/runtime/J.cpp", "#include <QString>\n", false},
        {"host/runtime/K.cpp", "#include <unistd.h>\n", false},
        {"host/classes/L.cpp", "#include <tbb/parallel_for.h>\n", false},
        // Only the modules load OpenImageIO and Qt.
        {"host/classes/S.cpp", "#include <OpenImageIO/imageio.h>\n", false},
        {"host/app/T.cpp", "#include <QWidget>\n", false},
        {"host/app/U.cpp", "#include \"host/app/qt/Editor.h\"\n", false},  // up into the module
        {"host/tools/rc/M.cpp", "#include \"iparamb2.h\"\n", false},       // no SDK in the compiler
        {"host/app/N.cpp", "#include \"host/include/imtl.h\"\n", false},
        // Private to the library: others go through the SDK surface.
        {"host/dotnet/O.cpp", "#include \"host/maxscript/Values.h\"\n", false},
        {"host/classes/Q.cpp", "#include \"host/runtime/keys.h\"\n", false},
    };
    for (const Case& c : cases) {
        ScratchTree tree({"host/include", "host/runtime", "host/maxscript", "host/dotnet/forms",
                          "host/imageio", "host/classes", "host/scripting", "host/app/qt",
                          "host/ui", "host/tools/rc", "map"});
        for (const char* header :
             {"host/include/imtl.h", "host/runtime/keys.h", "host/maxscript/Values.h",
              "host/dotnet/Net.h", "host/dotnet/forms/Form.h", "host/app/Renderer.h",
              "host/app/qt/Editor.h", "map/MultiMap.h", "host/classes/Scene.h"}) {
            tree.Write(header, "#pragma once\n");
        }
        tree.Write(c.file, c.text);
        const std::string report = LayerViolations(kLibraries, tree.root);
        EXPECT_EQ(report.empty(), c.allowed) << c.file << ": " << c.text << report;
        if (!c.allowed) {
            EXPECT_NE(report.find(c.file), std::string::npos) << report;
        }
    }
}
