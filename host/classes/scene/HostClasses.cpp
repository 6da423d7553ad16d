#include "host/classes/scene/HostClasses.h"

#include "host/classes/BitmapTexture.h"
#include "host/classes/HostClassDescs.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/StandardMaterial.h"
#include "host/classes/StandardUVGen.h"
#include "host/classes/scene/ObjectPersistence.h"
#include "host/classes/scene/SceneError.h"
#include "host/classes/scene/SettingsReader.h"

namespace {

class BitmapTexturePersistence : public ObjectPersistence {
public:
    void Save(ReferenceTarget& obj, SceneJson& data,
              const SavedFileNames& fileNames) const override {
        data["fileName"] =
            fileNames.Saved(SceneUtf8(static_cast<BitmapTexture&>(obj).GetMapName()));
    }
    void Load(ReferenceTarget& obj, const SceneJson& data,
              const std::string& place) const override {
        auto& map = static_cast<BitmapTexture&>(obj);
        SettingsReader()
            .On("fileName",
                [&](const SceneJson& v, const std::string& at) {
                    map.SetMapName(JsonToText(v, at).c_str());
                })
            .Read(data, place);
    }
};

class SolidColorMapPersistence : public ObjectPersistence {
public:
    void Save(ReferenceTarget& obj, SceneJson& data, const SavedFileNames&) const override {
        auto& map = static_cast<SolidColorMap&>(obj);
        data["color"] = AColorToJson(map.GetColor());
        data["perturb"] = Point3ToJson(map.GetPerturb());
    }
    void Load(ReferenceTarget& obj, const SceneJson& data,
              const std::string& place) const override {
        auto& map = static_cast<SolidColorMap&>(obj);
        SettingsReader()
            .On("color", [&](const SceneJson& v,
                             const std::string& at) { map.SetColor(JsonToAColor(v, at)); })
            .On("perturb", [&](const SceneJson& v,
                               const std::string& at) { map.SetPerturb(JsonToPoint3(v, at)); })
            .Read(data, place);
    }
};

// The generator's values are constants: time 0 stands for every time. A scene without a map
// channel (saved before the generator had one) reads channel 1.
class StandardUVGenPersistence : public ObjectPersistence {
public:
    void Save(ReferenceTarget& obj, SceneJson& data, const SavedFileNames&) const override {
        auto& gen = static_cast<StandardUVGen&>(obj);
        data["blur"] = FloatToJson(gen.GetBlur(0));
        data["wAngle"] = AngleToJson(gen.GetWAng(0));
        data["uScale"] = FloatToJson(gen.GetUScl(0));
        data["vScale"] = FloatToJson(gen.GetVScl(0));
        data["uOffset"] = FloatToJson(gen.GetUOffs(0));
        data["vOffset"] = FloatToJson(gen.GetVOffs(0));
        // Written only off its default, so that a scene saved before generators had a channel
        // saves again to the same bytes.
        if (gen.GetMapChannel() != StandardUVGen::kDefaultMapChannel) {
            data["mapChannel"] = gen.GetMapChannel();
        }
    }
    void Load(ReferenceTarget& obj, const SceneJson& data,
              const std::string& place) const override {
        auto& gen = static_cast<StandardUVGen&>(obj);
        using Set = void (StandardUVGen::*)(float, TimeValue);
        auto floatSetter = [&gen](Set set) {
            return [&gen, set](const SceneJson& v, const std::string& at) {
                (gen.*set)(JsonToFloat(v, at), 0);
            };
        };
        SettingsReader()
            .On("blur", floatSetter(&StandardUVGen::SetBlur))
            .On("wAngle", [&](const SceneJson& v,
                              const std::string& at) { gen.SetWAng(JsonToAngle(v, at), 0); })
            .On("uScale", floatSetter(&StandardUVGen::SetUScl))
            .On("vScale", floatSetter(&StandardUVGen::SetVScl))
            .On("uOffset", floatSetter(&StandardUVGen::SetUOffs))
            .On("vOffset", floatSetter(&StandardUVGen::SetVOffs))
            .On("mapChannel",
                [&](const SceneJson& v, const std::string& at) {
                    const int channel = JsonToInt(v, at);
                    if (channel < StandardUVGen::kMinMapChannel ||
                        channel > StandardUVGen::kMaxMapChannel) {
                        throw SceneErrorAt(at, "map channel " + std::to_string(channel) +
                                                   " is not one of 1 to 99");
                    }
                    gen.SetMapChannel(channel);
                })
            .Read(data, place);
    }
};

// Colours and amounts by the names scripts give them, in the material's order.
class StandardMaterialPersistence : public ObjectPersistence {
    static constexpr const char* kColorKeys[StandardMaterial::kColors] = {"ambient", "diffuse",
                                                                          "specular"};
    static constexpr const char* kAmountKeys[StandardMaterial::kAmounts] = {"opacity", "glossiness",
                                                                            "specularLevel"};

public:
    void Save(ReferenceTarget& obj, SceneJson& data, const SavedFileNames&) const override {
        auto& mtl = static_cast<StandardMaterial&>(obj);
        for (int i = 0; i < StandardMaterial::kColors; ++i) {
            data[kColorKeys[i]] = ColorToJson(mtl.GetColor(i));
        }
        for (int i = 0; i < StandardMaterial::kAmounts; ++i) {
            data[kAmountKeys[i]] = FloatToJson(mtl.GetAmount(i));
        }
    }
    void Load(ReferenceTarget& obj, const SceneJson& data,
              const std::string& place) const override {
        auto& mtl = static_cast<StandardMaterial&>(obj);
        SettingsReader reader;
        for (int i = 0; i < StandardMaterial::kColors; ++i) {
            reader.On(kColorKeys[i], [&mtl, i](const SceneJson& v, const std::string& at) {
                mtl.SetColor(i, JsonToColor(v, at));
            });
        }
        for (int i = 0; i < StandardMaterial::kAmounts; ++i) {
            reader.On(kAmountKeys[i], [&mtl, i](const SceneJson& v, const std::string& at) {
                mtl.SetAmount(i, JsonToFloat(v, at));
            });
        }
        reader.Read(data, place);
    }
};

}  // namespace

void RegisterHostClasses(ClassDirectory& directory) {
    static const BitmapTexturePersistence bitmapTexture;
    static const SolidColorMapPersistence solidColorMap;
    static const StandardUVGenPersistence standardUVGen;
    directory.Register(GetBitmapTextureDesc(), &bitmapTexture);
    directory.Register(GetSolidColorMapDesc(), &solidColorMap);
    directory.Register(GetStandardUVGenDesc(), &standardUVGen);
    directory.Register(GetSimpleMaterialDesc());
    static const StandardMaterialPersistence standardMaterial;
    directory.Register(GetStandardMaterialDesc(), &standardMaterial);
}
