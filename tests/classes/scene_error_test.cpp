// Scene files the host refuses: each error names the file, the place and the reason, and a
// refused load leaves no object behind. Paths that are no regular file, or too large, are
// refused before they are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/classes/ClassDirectory.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/classes/scene/SceneJson.h"
#include "tests/support/finishes_within.h"
#include "tests/support/scene_test_support.h"

namespace {

// A file around the given roots and objects.
std::string Doc(const std::string& roots, const std::string& objects) {
    return R"({"format": "kaleidra-scene", "version": 1, "roots": )" + roots + R"(, "objects": )" +
           objects + "}";
}

const std::string kMapClass =
    R"({"superClassID": "0x00000C10", "classID": ["0x5C0F0001", "0x5C0F0002"]})";
const std::string kSolidClass =
    R"({"superClassID": "0x00000C10", "classID": ["0x005C0100", "0x00000000"]})";
const std::string kBitmapClass =
    R"({"superClassID": "0x00000C10", "classID": ["0x00000240", "0x00000000"]})";
const std::string kGeneratorClass =
    R"({"superClassID": "0x00000C20", "classID": ["0x00000100", "0x00000000"]})";
const std::string kMaterialClass =
    R"({"superClassID": "0x00000C00", "classID": ["0x005C0200", "0x00000000"]})";

// A test map with id and block values.
std::string Map(int id, const std::string& params) {
    return R"({"id": )" + std::to_string(id) + R"(, "class": )" + kMapClass +
           R"(, "refs": ["params"], "blocks": {"params": )" + params + "}}";
}

struct RefusedFile {
    const char* name;
    std::string text;
    // The message after the file name.
    std::string message;
};

// JSON nested n levels deep inside a one-level document.
std::string Nested(int n) {
    return std::string(static_cast<std::size_t>(n), '[') +
           std::string(static_cast<std::size_t>(n), ']');
}

const std::string kLongText(100000, 'x');

const RefusedFile kRefusedFiles[] = {
    // Deep nesting overflowed the stack of the code that describes the value.
    {"DeepFormat", R"({"format": )" + Nested(100000) + "}", ":1:75: nested deeper than 64 levels"},
    {"DeepClassName",
     Doc("[]", R"([{"id": 1, "class": {"name": )" + Nested(100000) +
                   R"(, "superClassID": "0x1", "classID": ["0x1", "0x2"]}}])"),
     ":1:157: nested deeper than 64 levels"},
    {"NestedJustBelowTheLimit", R"({"format": )" + Nested(63) + "}",
     ": format: not a scene file of this host: format "
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..., expected \"kaleidra-scene\""},
    // Errors name the place and quote at most a short excerpt.
    {"NumberOutOfRange", Doc("[]", "[" + Map(1, R"({"seed": 1e999})") + "]"),
     ":1:211: not valid JSON: number overflow parsing '1e999'"},
    {"MillionDigitNumber",
     Doc("[]", "[" + Map(1, R"({"seed": )" + std::string(1000000, '7') + "}") + "]"),
     ":1:211: not valid JSON: number overflow parsing '7777777777777777777777777777777777777...'"},
    {"LongFormat",
     R"({"format": ")" + kLongText + R"(", "version": 1, "roots": [], "objects": []})",
     ": format: not a scene file of this host: format \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..., "
     "expected \"kaleidra-scene\""},
    {"LongUnknownParameter", Doc("[]", "[" + Map(1, "{\"" + kLongText + "\": 1}") + "]"),
     ": objects[0].blocks.params.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: unknown parameter"},
    {"LongStringForFloat", Doc("[]", "[" + Map(1, R"({"blur": ")" + kLongText + "\"}") + "]"),
     ": objects[0].blocks.params.blur: expected a number, found the string "
     "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},

    {"NotJson", "{\n  \"format\": \"kaleidra-scene\",\n  \"version\": 1,\n  \"roots\": [}\n",
     ":4:13: not valid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', "
     "or a literal"},
    {"Empty", "",
     ":1:1: not valid JSON: syntax error while parsing value - unexpected end of input; expected "
     "'[', '{', or a literal"},
    {"OtherFormat", R"({"format": "other", "version": 1, "roots": [], "objects": []})",
     ": format: not a scene file of this host: format \"other\", expected \"kaleidra-scene\""},
    {"OtherVersion", R"({"format": "kaleidra-scene", "version": 2, "roots": [], "objects": []})",
     ": version: version 2 is not supported (this host reads version 1)"},
    {"NoObjects", R"({"format": "kaleidra-scene", "version": 1, "roots": []})",
     ": document: missing \"objects\""},
    {"BadClassID", Doc("[]", R"([{"id": 1, "class": {"superClassID": 3088, "classID": []}}])"),
     ": objects[0].class.superClassID: expected a hex word \"0x...\", found the number 3088"},
    {"UnknownParameter", Doc("[]", "[" + Map(1, R"({"seed": 3, "sede": 1})") + "]"),
     ": objects[0].blocks.params.sede: unknown parameter"},
    {"FloatForInteger", Doc("[]", "[" + Map(1, R"({"seed": 1.5})") + "]"),
     ": objects[0].blocks.params.seed: expected an integer, found the number 1.5"},
    {"NumberForBoolean", Doc("[]", "[" + Map(1, R"({"submap_on": [true, 1]})") + "]"),
     ": objects[0].blocks.params.submap_on[1]: expected true or false, found the number 1"},
    {"ShortColour", Doc("[]", "[" + Map(1, R"({"sub_color": [1, 0.5]})") + "]"),
     ": objects[0].blocks.params.sub_color: expected [r, g, b], found an array of 2"},
    {"StringForFloat", Doc("[]", "[" + Map(1, R"({"blur": "1.0"})") + "]"),
     ": objects[0].blocks.params.blur: expected a number, found the string \"1.0\""},
    {"ValueForTable", Doc("[]", "[" + Map(1, R"({"probability": 1})") + "]"),
     ": objects[0].blocks.params.probability: expected an array, found the number 1"},
    {"KeysOnAFixedParameter", Doc("[]", "[" + Map(1, R"({"rnd_by": {"keys": [[0, 1]]}})") + "]"),
     ": objects[0].blocks.params.rnd_by: the parameter cannot be animated"},
    {"MalformedKey", Doc("[]", "[" + Map(1, R"({"seed": {"keys": [[0, 1], [5]]}})") + "]"),
     ": objects[0].blocks.params.seed.keys[1]: expected [time, value], found an array of 1"},
    {"MissingSubMap", Doc("[]", "[" + Map(1, R"({"submaps": [null, 9]})") + "]"),
     ": objects[0].blocks.params.submaps[1]: no object has id 9"},
    {"MissingRoot", Doc(R"([{"name": "m", "object": 3}])", "[" + Map(1, "{}") + "]"),
     ": roots[0].object: no object has id 3"},
    {"DuplicateRoot",
     Doc(R"([{"name": "m", "object": 1}, {"name": "m", "object": null}])",
         "[" + Map(1, "{}") + "]"),
     ": roots[1].name: a second root with this name"},
    {"DuplicateId", Doc("[]", "[" + Map(4, "{}") + ", " + Map(4, "{}") + "]"),
     ": objects[1].id: a second object with id 4"},
    {"Cycle",
     Doc("[]", "[" + Map(1, R"({"submaps": [2]})") + ", " + Map(2, R"({"submaps": [1]})") + "]"),
     ": objects[1].blocks.params.submaps[0]: reference cycle: object 1 refers back to this "
     "object"},
    {"SelfReference", Doc("[]", "[" + Map(7, R"({"submaps": [7]})") + "]"),
     ": objects[0].blocks.params.submaps[0]: reference cycle: object 7 refers back to this "
     "object"},
    {"MaterialAsSubMap",
     Doc("[]", "[" + Map(1, R"({"submaps": [2]})") + R"(, {"id": 2, "class": )" + kMaterialClass +
                   R"(, "refs": [null]}])"),
     ": objects[0].blocks.params.submaps[0]: object 2 is no texture map"},
    {"WrongReferenceCount",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "refs": ["params", null]}])"),
     ": objects[0].refs: the object has 1 references, the file lists 2"},
    {"UnknownBlock", Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "refs": ["pram"]}])"),
     ": objects[0].refs[0]: the class has no parameter block \"pram\""},
    {"BlockWithoutReference",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "blocks": {"params": {}}}])"),
     ": objects[0].blocks.params: no reference of the object holds this block"},
    {"UnknownObjectMember",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "colour": [1, 1, 1]}])"),
     ": objects[0].colour: unknown member"},
    {"UnknownSetting",
     Doc("[]", R"([{"id": 1, "class": )" + kSolidClass + R"(, "data": {"colour": [1, 1, 1]}}])"),
     ": objects[0].data.colour: unknown setting"},
    {"DataOfAClassWithoutData",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "data": {}}])"),
     ": objects[0].data: the class keeps no data of its own"},
    // Objects of the wrong kind in a reference slot: a map without its block crashed on the
    // first question about its sub-maps, another object there was used as the block.
    {"MapWithNullForItsBlock",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "refs": [null]}])"),
     ": objects[0].refs[0]: expected the parameter block \"params\", found null"},
    {"MapWithASolidColorForItsBlock",
     Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "refs": [2]}, {"id": 2, "class": )" +
                   kSolidClass + "}]"),
     ": objects[0].refs[0]: expected the parameter block \"params\", found the number 2"},
    {"BitmapWithAGeneratorForItsBlock",
     Doc("[]", R"([{"id": 1, "class": )" + kBitmapClass +
                   R"(, "refs": [2, 2]}, {"id": 2, "class": )" + kGeneratorClass + "}]"),
     ": objects[0].refs[0]: expected the parameter block \"bitmapTexParams\", found the number 2"},
    {"BitmapWithASolidColorForItsGenerator",
     Doc("[]", R"([{"id": 1, "class": )" + kBitmapClass +
                   R"(, "refs": ["bitmapTexParams", 2]}, {"id": 2, "class": )" + kSolidClass +
                   "}]"),
     ": objects[0].refs[1]: object 2 (Solid Color) is of a kind this reference does not take"},
    {"BitmapWithAMapForItsGenerator",
     Doc("[]", R"([{"id": 1, "class": )" + kBitmapClass +
                   R"(, "refs": ["bitmapTexParams", 2]}, {"id": 2, "class": )" + kMapClass + "}]"),
     ": objects[0].refs[1]: object 2 (Scene Test Map) is of a kind this reference does not take"},
    {"GeneratorInAMaterial",
     Doc("[]", R"([{"id": 1, "class": )" + kMaterialClass +
                   R"(, "refs": [2]}, {"id": 2, "class": )" + kGeneratorClass + "}]"),
     ": objects[0].refs[0]: object 2 (UVGen) is of a kind this reference does not "
     "take"},
    {"NegativeGBufferID", Doc("[]", R"([{"id": 1, "class": )" + kMapClass + R"(, "gbufID": -1}])"),
     ": objects[0].gbufID: G-buffer IDs are not negative"},
};

void PrintTo(const RefusedFile& file, std::ostream* os) {
    *os << file.name;
}

class RefusedFileTest : public ::testing::TestWithParam<RefusedFile> {
protected:
    RefusedFileTest() {
        RegisterHostClasses(directory);
        directory.Register(GetSceneTestMapDesc());
    }
    ClassDirectory directory;
    TempFolder folder;
};

TEST_P(RefusedFileTest, IsRefusedWithItsPlaceAndReasonAndLeavesNothingBehind) {
    const std::string path = folder.File("refused.json");
    WriteText(path, GetParam().text);
    const int live = SceneTestMap::Live();
    try {
        LoadScene(path, directory);
        FAIL() << "the file was accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), path + GetParam().message);
    }
    EXPECT_EQ(SceneTestMap::Live(), live);
}

INSTANTIATE_TEST_SUITE_P(SceneFiles, RefusedFileTest, ::testing::ValuesIn(kRefusedFiles),
                         [](const ::testing::TestParamInfo<RefusedFile>& param) {
                             return std::string(param.param.name);
                         });

TEST(SceneFileErrorTest, AMissingFileIsRefused) {
    ClassDirectory directory;
    TempFolder folder;
    const std::string path = folder.File("absent.json");
    try {
        LoadScene(path, directory);
        FAIL() << "a missing file was loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path + ": cannot read the file: No such file or directory");
    }
}

// Only a regular file of at most kMaxSceneFileBytes is read; anything else is refused before
// any of it is read: /dev/zero would never end, a FIFO would block until another program wrote.
TEST(SceneFileErrorTest, WhatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    ClassDirectory directory;
    TempFolder folder;
    const std::string fifo = folder.File("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFifo = folder.File("link.json");
    std::filesystem::create_symlink(fifo, linkToFifo);
    // Sparse files: the size costs no room on the disk.
    const std::string tooLarge = folder.File("large.json");
    const std::string largest = folder.File("largest.json");
    WriteText(tooLarge, "");
    WriteText(largest, "");
    std::filesystem::resize_file(tooLarge, kMaxSceneFileBytes + 1);
    std::filesystem::resize_file(largest, kMaxSceneFileBytes);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
        {fifo, fifo + ": is a FIFO, not a regular file"},
        {linkToFifo, linkToFifo + ": is a FIFO, not a regular file"},
        {folder.path.string(), folder.path.string() + ": is a folder, not a regular file"},
        {tooLarge, tooLarge + ": 67108865 bytes is more than a scene file may have (67108864 "
                              "bytes)"},
        // The largest file allowed is read: its first byte (a zero) is no JSON.
        {largest, largest + ":1:1: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FinishesWithinSeconds(20, [&] {
            try {
                LoadScene(c.path, directory);
                ADD_FAILURE() << "loaded";
            } catch (const SceneError& e) {
                EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
            }
        });
    }
}

// A load that fails at the last object, after many objects were created and linked, deletes
// them all (the sanitizer build checks that nothing leaks either).
TEST(SceneFileErrorTest, AFailureLateInALargeFileDeletesEverythingCreated) {
    ClassDirectory directory;
    RegisterHostClasses(directory);
    directory.Register(GetSceneTestMapDesc());
    TempFolder folder;
    const std::string path = folder.File("large.json");
    const int live = SceneTestMap::Live();
    {
        Scene scene;
        auto* outer = new SceneTestMap();
        auto* inner = new SceneTestMap();
        for (int i = 0; i < 50; ++i) {
            inner->AddSubmaps({new SolidColorMap()});
        }
        outer->AddSubmaps({inner, inner->pblock->GetTexmap(pb_submaps, 0, 3)});
        scene.AddRoot(L"outer", outer);
        SaveScene(path, scene, directory);
    }
    SceneJson doc = SceneJson::parse(ReadText(path));
    doc["objects"].back()["data"]["shine"] = 1;
    WriteText(path, doc.dump());
    EXPECT_THROW(LoadScene(path, directory), SceneError);
    EXPECT_EQ(SceneTestMap::Live(), live);
}

}  // namespace
