// Writes the Linux build's reference for the Windows build to compare with: the sample sets of
// each Kaleidra.dlt and KaleidraUVJitter.dlt, the string table and the bytes of dialog 114,
// bitmap 103 and script 253, and KaleidraUVJitter.dlt's string table and dialog 120, all read
// from the loaded plug-in files as the host reads them.
//   kaleidra_linux_reference OUTPUT_DIR
#include <cstdio>
#include <string>

#include "host/classes/PluginLoader.h"
#include "tests/windows/SampleSet.h"
#include "windows.h"

namespace {

std::string PluginPath(int year, const char* file = "Kaleidra.dlt") {
    return std::string(KALEIDRA_PLUGIN_DIR) + "/" + std::to_string(year) + "/" + file;
}

Bytes StringsOf(HINSTANCE module) {
    wchar_t buffer[512];
    return StringTableDump([&](int id) {
        return LoadStringW(module, static_cast<UINT>(id), buffer, 512) != 0 ? buffer : nullptr;
    });
}

Bytes ResourceBytes(HINSTANCE module, int id, LPCWSTR type) {
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info)));
    return data != nullptr ? Bytes(data, data + SizeofResource(module, info)) : Bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    bool written = true;
    try {
        for (int year = 2022; year <= 2025; ++year) {
            // Kept loaded to the end, as the host keeps its plug-ins.
            LoadedPlugin* plugin = PluginLoader(year).Load(PluginPath(year)).release();
            written &= WriteFileBytes(out + "/samples-" + std::to_string(year) + ".bin",
                                      EvaluateSampleSet(plugin->Classes().at(0)));
            LoadedPlugin* jitter =
                PluginLoader(year).Load(PluginPath(year, "KaleidraUVJitter.dlt")).release();
            written &= WriteFileBytes(out + "/uvjitter-samples-" + std::to_string(year) + ".bin",
                                      EvaluateJitterSampleSet(jitter->Classes().at(0)));
            if (year != 2025) {
                continue;
            }
            const HINSTANCE module = plugin->Module();
            written &= WriteFileBytes(out + "/strings.bin", StringsOf(module));
            written &=
                WriteFileBytes(out + "/dialog-114.bin", ResourceBytes(module, 114, RT_DIALOG));
            written &=
                WriteFileBytes(out + "/bitmap-103.bin", ResourceBytes(module, 103, RT_BITMAP));
            written &=
                WriteFileBytes(out + "/script-253.bin", ResourceBytes(module, 253, L"MAXSCRIPT"));
            written &= WriteFileBytes(out + "/uvjitter-strings.bin", StringsOf(jitter->Module()));
            written &= WriteFileBytes(out + "/uvjitter-dialog-120.bin",
                                      ResourceBytes(jitter->Module(), 120, RT_DIALOG));
        }
    } catch (const PluginLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
