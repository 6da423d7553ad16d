// Loading Kaleidra.dlt as the host does: one build per host version, each accepted by a host of
// its own version only.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "maxversion.h"
#include "tests/support/LoadedPluginFixture.h"

// First in this program: no other test has opened the 2023 build yet.
TEST(PluginLoader, DescriptionNeedsTheEntryPointToHaveRun) {
    // Opened by hand, without the entry point: the string loader has no module yet.
    void* library = dlopen(PluginPath(2023).c_str(), RTLD_NOW | RTLD_LOCAL);
    // Only when dlopen returned null does dlerror hold a message, and it carries the system
    // loader's reason into the failure output.
    ASSERT_NE(library, nullptr) << dlerror();
    // A null from dlsym means that export is missing. The combined check below makes that fatal
    // before any of the four pointers is called.
    auto libDescription = reinterpret_cast<const MCHAR* (*)()>(dlsym(library, "LibDescription"));
    auto libInitialize = reinterpret_cast<int (*)()>(dlsym(library, "LibInitialize"));
    auto libShutdown = reinterpret_cast<int (*)()>(dlsym(library, "LibShutdown"));
    auto libNumberClasses = reinterpret_cast<int (*)()>(dlsym(library, "LibNumberClasses"));
    ASSERT_TRUE(libDescription && libInitialize && libShutdown && libNumberClasses);
    // Before LibInitialize has run, LibDescription returns null. Called directly, initialize and
    // shutdown each return TRUE, and the class count still answers 1 after shutdown.
    EXPECT_EQ(libDescription(), nullptr);
    EXPECT_EQ(libInitialize(), TRUE);
    EXPECT_EQ(libShutdown(), TRUE);
    EXPECT_EQ(libNumberClasses(), 1);
    // dlclose releases this handle's reference to the library.
    dlclose(library);
}

TEST(PluginLoader, EachBuildLoadsInItsOwnHostAndReportsItsVersion) {
    struct Build {
        int year;
        ULONG version;
    };
    // The expected versions are written as literals, not computed, so the test pins the exact
    // value each year's build reports.
    const Build builds[] = {
        {2022, 0x5DC03C00u}, {2023, 0x61A83E00u}, {2024, 0x65904000u}, {2025, 0x69784200u}};
    for (const Build& b : builds) {
        // The same assertions run once per year, so every failure is tagged with the year it came
        // from.
        SCOPED_TRACE(b.year);
        const auto plugin = PluginLoader(b.year).Load(PluginPath(b.year));
        EXPECT_EQ(plugin->Version(), b.version);
        EXPECT_EQ(plugin->Description(), L"Brindle Kaleidra");
        ASSERT_EQ(plugin->Classes().size(), 1u);
        ClassDesc* cd = plugin->Classes()[0];
        EXPECT_STREQ(cd->ClassName(), L"Kaleidra");
        EXPECT_TRUE(cd->ClassID() == Class_ID(0x55C6D763, 0xC637BB2E));
        EXPECT_EQ(cd->SuperClassID(), TEXMAP_CLASS_ID);
        // An index past the single class is expected to return the same descriptor as index 0.
        EXPECT_EQ(plugin->LibClassDesc(5), plugin->LibClassDesc(0));
        // The descriptor's instance handle must be the module this loader opened, tying the class
        // to this year's build.
        EXPECT_EQ(cd->HInstance(), plugin->Module());
    }
}

// This covers the twelve mismatched host and build pairs. Each refusal names the build's version
// first and the host's version second.
TEST(PluginLoader, AHostRefusesABuildForAnotherVersionNamingBoth) {
    for (int host = 2022; host <= 2025; ++host) {
        for (int built = 2022; built <= 2025; ++built) {
            if (host == built) {
                continue;
            }
            try {
                // Load must throw here. Reaching the next line means the mismatch was accepted.
                PluginLoader(host).Load(PluginPath(built));
                ADD_FAILURE() << "a " << host << " host accepted the " << built << " build";
            } catch (const PluginLoadError& e) {
                // The expected text is built with the same DescribeVersion the loader uses, so
                // this checks the message layout. The two assertions after the loops pin that
                // function's output on its own.
                const std::string expected =
                    PluginPath(built) + ": built for host version " +
                    PluginLoader::DescribeVersion(MaxVersionOfYear(built)) +
                    "; this host is version " +
                    PluginLoader::DescribeVersion(MaxVersionOfYear(host));
                EXPECT_EQ(e.what(), expected);
            }
        }
    }
    EXPECT_EQ(PluginLoader::DescribeVersion(0x69784200u), "2025 (0x69784200)");
    EXPECT_EQ(PluginLoader::DescribeVersion(0x12345678u), "an unknown version (0x12345678)");
}

TEST(PluginLoader, MissingOrForeignFilesAreRefusedClearly) {
    try {
        // Only a prefix is checked, because the text after "cannot be loaded: " comes from the
        // system loader.
        PluginLoader(2025).Load("/nonexistent/Kaleidra.dlt");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const PluginLoadError& e) {
        // rfind starting at position 0 can only match at index 0, so a result of 0 means the
        // message begins with the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/Kaleidra.dlt: cannot be loaded: ", 0),
                  0u)
            << e.what();
    }
    // A shared library that is not a plug-in: the stand-in host runtime itself.
    const std::string runtime = SHARED_RUNTIME_PATH;
    try {
        // This file is a shared library, so opening it succeeds. The refusal has to come from the
        // missing DllMain export.
        PluginLoader(2025).Load(runtime);
        ADD_FAILURE() << "the host runtime was taken for a plug-in";
    } catch (const PluginLoadError& e) {
        EXPECT_EQ(std::string(e.what()), runtime + ": not a plug-in: it does not export DllMain");
    }
}
