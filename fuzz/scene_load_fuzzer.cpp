// Fuzz target: the host's scene loader. Each input is a scene file; one that loads is evaluated
// (every map it holds, inside a render), saved, loaded and saved again, and the two saved files
// must be the same bytes. Refused files are fine; a crash, a sanitizer report or a difference
// is a finding. Bitmaps may name the images the fuzzer writes beside its files (see
// kFuzzImages): a tall and a wide one, whose sizes once overflowed the mip pyramid, and a small
// one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <OpenImageIO/imageio.h>
#include <unistd.h>

#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/images/ImageCache.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"

namespace {

// Images a scene may name by file name alone.
struct FuzzImage {
    const char* name;
    int width, height;
};
constexpr FuzzImage kFuzzImages[] = {
    {"tall.png", 1, 70000}, {"wide.png", 70000, 1}, {"small.png", 3, 2}};

// A grey ramp, so that every level of a pyramid differs.
void WriteFuzzImage(const std::filesystem::path& folder, const FuzzImage& image) {
    const std::string path = (folder / image.name).string();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(image.width) *
                                      static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 7);
    }
    auto out = OIIO::ImageOutput::create(path);
    if (!out ||
        !out->open(path, OIIO::ImageSpec(image.width, image.height, 1, OIIO::TypeDesc::UINT8)) ||
        !out->write_image(OIIO::TypeDesc::UINT8, pixels.data())) {
        std::fprintf(stderr, "cannot write the fuzzer's image %s\n", path.c_str());
        std::abort();
    }
    out->close();
}

// The plug-in and the classes a scene may name, made once per process.
struct FuzzHost {
    FuzzHost()
        : plugin(PluginLoader(2025).Load(KALEIDRA_PLUGIN_2025)),
          folder(std::filesystem::temp_directory_path() /
                 ("kaleidra-fuzz-" + std::to_string(::getpid()))) {
        RegisterHostClasses(directory);
        for (ClassDesc* cd : plugin->Classes()) {
            directory.Register(cd);
        }
        std::filesystem::create_directories(folder);
        for (const FuzzImage& image : kFuzzImages) {
            WriteFuzzImage(folder, image);
        }
        ImageCache::Global().AddSearchFolder(folder.string());
    }
    ~FuzzHost() { std::filesystem::remove_all(folder); }
    std::string File(const char* name) const { return (folder / name).string(); }

    std::unique_ptr<LoadedPlugin> plugin;
    ClassDirectory directory;
    std::filesystem::path folder;
};

FuzzHost& Host() {
    static FuzzHost host;
    return host;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every texture map the scene's roots reach, each once, found without recursion.
std::vector<Texmap*> MapsOf(Scene& scene) {
    std::vector<Texmap*> maps;
    std::unordered_set<ReferenceMaker*> seen;
    std::vector<ReferenceMaker*> pending;
    for (int i = 0; i < scene.NumRoots(); ++i) {
        pending.push_back(scene.GetRoot(i));
    }
    while (!pending.empty()) {
        ReferenceMaker* maker = pending.back();
        pending.pop_back();
        if (!maker || !seen.insert(maker).second) {
            continue;
        }
        if (auto* map = dynamic_cast<Texmap*>(maker)) {
            maps.push_back(map);
        }
        for (int i = 0; i < maker->NumRefs(); ++i) {
            pending.push_back(maker->GetReference(i));
        }
    }
    return maps;
}

// Updates and evaluates every map inside a render, with a few keys.
void EvaluateAll(Scene& scene) {
    const std::vector<Texmap*> maps = MapsOf(scene);
    for (Texmap* map : maps) {
        map->RenderBegin(0, 0);
    }
    SimpleNode node(7);
    for (Texmap* map : maps) {
        // What an editor asks of every map it shows.
        for (int i = 0; i < map->NumSubTexmaps(); ++i) {
            (void)map->GetSubTexmap(i);
            (void)map->GetSubTexmapSlotName(i, true);
        }
        Interval valid = FOREVER;
        map->Update(0, valid);
        for (int key = 0; key < 3; ++key) {
            SimpleShadeContext sc;
            sc.mtlNum = key;
            sc.SetNode(key == 1 ? &node : nullptr);
            // Channel 1 is the one a bitmap reads unless its generator names another.
            for (int channel : {0, 1}) {
                sc.SetUVW(channel, Point3(0.25f * static_cast<float>(key), 0.5f, 0.0f));
            }
            sc.SetUVW(99, Point3(0.0f, 0.0f, 3.5f * static_cast<float>(key)));
            (void)map->EvalColor(sc);
            (void)map->EvalMono(sc);
            (void)map->EvalNormalPerturb(sc);
        }
    }
    for (Texmap* map : maps) {
        map->RenderEnd(0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost& host = Host();
    const std::string input = host.File("input.json");
    const std::string first = host.File("first.json");
    const std::string second = host.File("second.json");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<Scene> scene;
    try {
        scene = LoadScene(input, host.directory);
    } catch (const SceneError&) {
        return 0;
    }
    EvaluateAll(*scene);
    SaveScene(first, *scene, host.directory);
    std::unique_ptr<Scene> again = LoadScene(first, host.directory);
    SaveScene(second, *again, host.directory);
    if (ReadAll(first) != ReadAll(second)) {
        std::fprintf(stderr, "a loaded scene saved differently after loading it again\n");
        std::abort();
    }
    return 0;
}
