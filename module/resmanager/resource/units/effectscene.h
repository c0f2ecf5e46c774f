#pragma once
// The effect scene file (composed effects by category and effect id, each a set of numbered scenes
// of controls that place, time and animate one effect unit) and the effect model file (numbered
// models that name an effect, a scene and how long and how often it plays).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/effect/keyvariable.h"
#include "module/resmanager/resource.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {

// How one effect unit is placed, timed and animated in a scene.
struct EffectControl {
    bool active = false;
    std::int32_t unitId = 0;
    std::int32_t boneId = -1;
    std::int32_t lifetime1 = 0;
    std::int32_t lifetime2 = 1000;
    std::int32_t animTime = 0;
    std::array<float, 3> startPosition{};
    std::array<float, 3> endPosition{};
    bool follow = false;
    bool randomStart = false;
    std::string animPath;
    std::int32_t boneAnimationBoneId = 0;
    std::string boneAnimationText1;
    std::string boneAnimationText2;
    std::array<std::int32_t, 3> boneAnimationValues{};
    Framework::DollStage::Effect::KeyVariable<float> rotation;
    Framework::DollStage::Effect::KeyVariable<float> alpha;
    Framework::DollStage::Effect::KeyVariable<Platform::Vector3> scale;
    Framework::DollStage::Effect::KeyVariable<Platform::Vector3> color;
    Framework::DollStage::Effect::KeyVariable<Platform::Vector3> position;
};

struct EffectSceneDesc {
    std::string name;
    std::vector<std::unique_ptr<EffectControl>> controls;  // in file order
};

struct EffectDesc {
    std::string name;
    std::vector<std::pair<std::int32_t, std::string>> resources;  // in file order
    std::map<std::uint32_t, std::shared_ptr<EffectSceneDesc>> mapScenes;
};

struct EffectCategory {
    std::string name;
    std::map<std::uint16_t, EffectDesc> i_mapEffect;
};

class EffectScene final : public IResource {
public:
    using Categories = std::map<std::uint16_t, EffectCategory>;

    explicit EffectScene(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::EffectScene; }
    // Reads a text data object's categories of effects, then deletes it. A repeated category code,
    // effect id or scene id, and a scene id of 0, are reported; the first entry stays and the
    // other is dropped.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const Categories& GetCategories() const { return mapEffects; }

private:
    Categories mapEffects;
};

// One effect model.
struct EffectModelRecord {
    std::uint32_t effectKey = 0;  // category << 16 | effect id
    std::int32_t sceneId = 0;
    std::int32_t playTime = 1000;
    std::int32_t playLoop = 0;
};

class EffectModel final : public IResource {
public:
    using Models = std::map<std::uint32_t, std::unique_ptr<EffectModelRecord>>;

    explicit EffectModel(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::EffectModel; }
    // Reads a text data object's models, then deletes it. A repeated model id keeps its first
    // model; a block without its closing line is dropped.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const Models& GetModels() const { return m_Models; }

private:
    Models m_Models;
};

} // namespace Framework::ResManager::Resource::Units
