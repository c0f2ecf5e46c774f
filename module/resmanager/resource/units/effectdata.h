#pragma once
// The effect data file: descriptions of visual-effect units (sprites, particles, decals, lights,
// meshes, sounds, quakes, shockwaves, weather, mesh states) by category code and name.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units {

// The parameters of one effect unit, with the values a description starts from.
struct EffectUnitRecord {
    std::int32_t unitType = 0;
    std::int32_t billboardType = 2;
    float size = 1.0f;
    std::array<float, 3> offset{};
    std::int32_t tailStep = 0;
    std::int32_t tailValue2 = 0;
    float tailValue3 = 0.0f;
    std::int32_t tailValue4 = 0;
    bool tailFlag = false;
    std::int32_t leafType = 0;
    std::int32_t activeState = 0;
    bool followDirection = false;
    bool spawnDirAbs = false;
    std::int32_t lifetime2 = 1000;
    std::int32_t lifetime1 = 500;
    std::int32_t emitRate = 1;
    std::int32_t maxElementCount = 5;
    float addRotate = 0.0f;  // radians
    float colorRange = 0.0f;
    float startRange2 = 0.0f, startRange1 = 0.0f;
    float velocity2 = 0.0f, velocity1 = 0.0f;
    float acceleration = 0.0f;
    float particleSize2 = 0.0f, particleSize1 = 0.0f;
    std::array<float, 3> spawnDirection{};
    std::array<float, 3> gravity{};
    std::array<float, 3> endPosition{};
    std::int32_t flatMaxElementCount = 0;
    std::array<float, 4> flatColor{1.0f, 1.0f, 1.0f, 1.0f};  // 0 to 1
    float flatScale1 = 1.0f, flatScale2 = 1.0f;
    float flatRenderRate = 0.0f;
    std::string flatTextureFile;
    std::int32_t loopCount = 0;
    std::int32_t animLength = 100;
    std::string animation;
    std::string mesh;
    std::string skeleton;
    bool twoSide = false;
    std::int32_t textureLoop = 0;
    std::int32_t blendType = 1;
    std::string textureFile;
    std::string texturePack;
    std::int32_t texAnimTime = 0;
    bool backPrint = false;
    float lightRange = 10.0f;
    float lightFadeRange = 1.0f;
    std::int32_t lightFadeTime = 100;
    bool lightEnable = false;
    float light1 = 1.0f, light2 = 5.0f;
    std::array<float, 3> lightColor{1.0f, 1.0f, 1.0f};
    bool bloomEnable = false;
    float bloom1 = 0.0f, bloom2 = 0.0f;
    bool fogEnable = true;
    float fog1 = 0.0f, fog2 = 0.0f;
    std::array<float, 3> fogColor{};
    std::string soundFile;
    std::int32_t sound2 = 0;
    std::int32_t sound3 = 10;
    float sound4 = 1.0f;
    std::int32_t sound5 = 0;
    bool soundFlag = false;
    std::int32_t camera1 = 0;
    float camera2 = 0.1f, camera3 = 1.0f;
    std::array<float, 2> meshStatusDirection{};  // x, z
    std::array<float, 3> meshColor{1.0f, 1.0f, 1.0f};
    float meshColor4 = 0.5f;
    float meshStatus3 = 0.0f;
    std::uint8_t meshStatus1 = 0;
    std::string meshStatusName;
};

// One description: its name and its unit's parameters.
struct EffectUnitDesc {
    std::string name;
    EffectUnitRecord record;
};

class EffectData final : public IResource {
public:
    // The descriptions of one category, by name (byte-wise).
    using Descs = std::map<std::string, EffectUnitDesc>;
    // The categories, by code.
    using Categories = std::map<std::uint16_t, Descs>;

    explicit EffectData(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::EffectData; }
    // Reads a text data object's categories of descriptions, then deletes it. A category code
    // closed twice is reported and keeps its first descriptions; descriptions outside a closed
    // category are dropped.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const Categories& GetDescs() const { return mapDescs; }

private:
    Categories mapDescs;
};

} // namespace Framework::ResManager::Resource::Units
