#pragma once
// The pieces an effect instance meets on the stage, made in memory: effect scene and unit tables
// that a test fills, and an owner doll with a world matrix, bones, a size, a facing and a weapon
// line.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/linked.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"

namespace EffectStage {

using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectDesc;
using Framework::ResManager::Resource::Units::EffectSceneDesc;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

class SceneTable final : public Framework::DriverKernel::Table::IEffectScene {
public:
    SceneTable() { Register(this); }
    ~SceneTable() override { Unregister(); }
    const EffectDesc* Find(Framework::DriverKernel::Table::EffectKey key) override
    {
        const auto found = descs.find(key);
        return found != descs.end() ? &found->second : nullptr;
    }
    void Reload() override {}
    const Categories& GetCategories() override { return m_Categories; }
    const Framework::ResManager::Resource::Units::EffectCategory* FindCategory(std::uint16_t) override { return nullptr; }

    // An effect of the units (number, name) whose scene plays each unit under its control.
    EffectDesc& Put(std::uint32_t key, std::uint32_t scene, std::vector<std::pair<std::int32_t, std::string>> units,
                    std::vector<EffectControl> controls)
    {
        EffectDesc& desc = descs[key];
        desc.resources = std::move(units);
        auto played = std::make_shared<EffectSceneDesc>();
        for (EffectControl& control : controls)
            played->controls.push_back(std::make_unique<EffectControl>(std::move(control)));
        desc.mapScenes[scene] = played;
        return desc;
    }

    std::map<std::uint32_t, EffectDesc> descs;

private:
    Categories m_Categories;
};

class UnitTable final : public Framework::DriverKernel::Table::IEffectUnit {
public:
    UnitTable() { Register(this); }
    ~UnitTable() override { Unregister(); }
    const EffectUnitDesc* Find(const std::string& name) override
    {
        const auto found = descs.find(name);
        return found != descs.end() ? &found->second : nullptr;
    }
    void Reload() override {}

    // A description of the type and size drawing the texture (or, with a count, a pack).
    EffectUnitDesc& Put(const std::string& name, std::int32_t type, float size = 1.0f)
    {
        EffectUnitDesc& desc = descs[name];
        desc.name = name;
        desc.record.unitType = type;
        desc.record.size = size;
        return desc;
    }

    std::map<std::string, EffectUnitDesc> descs;
};

// A control of the unit that is on, running the lifetime (thousandths of the pass) from one to
// the other.
inline EffectControl ControlOf(std::int32_t unit, std::int32_t from = 0, std::int32_t to = 1000)
{
    EffectControl control;
    control.active = true;
    control.unitId = unit;
    control.lifetime1 = from;
    control.lifetime2 = to;
    return control;
}

// An owner doll as a test sets it up; as a human doll it writes the mesh statuses laid on it and
// lifted from it ("+id" and "-id") into the test's log, which outlives the doll.
class OwnerDoll final : public Framework::DollStage::IDoll, public Framework::DollStage::Doll::Human::IMeshStatusHolder {
public:
    explicit OwnerDoll(std::uint32_t id) : m_id(id) {}
    std::uint32_t GetId() const override { return m_id; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::DollStage::DollClass GetClass() const override { return dollClass; }
    void GetWorldMatrix(Platform::Matrix& matrix) const override { matrix = world; }
    float GetSize() const override { return size; }
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& matrix) const override
    {
        const auto found = bones.find(bone);
        if (found == bones.end())
            return false;
        matrix = found->second;
        return true;
    }
    void GetDirection(float& x, float& z) const override
    {
        x = facing.x;
        z = facing.y;
    }
    bool IsVisible() const override { return visible; }
    bool GetWeaponLine(Framework::DollStage::Doll::BodyLines& line, const std::string& name) override
    {
        if (name != lineName)
            return false;
        line.bones.insert(line.bones.end(), weaponLine.bones.begin(), weaponLine.bones.end());
        line.lines.insert(line.lines.end(), weaponLine.lines.begin(), weaponLine.lines.end());
        return true;
    }

    void AddMeshStatus(std::uint8_t id, Framework::DollStage::Doll::Linked::MeshStatusRef status) override
    {
        if (statusLog != nullptr)
            statusLog->push_back("+" + std::to_string(id));
        lastStatus = std::move(status);
    }
    void RemoveMeshStatus(std::uint8_t id) override
    {
        if (statusLog != nullptr)
            statusLog->push_back("-" + std::to_string(id));
    }

    Framework::DollStage::DollClass dollClass = Framework::DollStage::DollClass::Human;
    std::vector<std::string>* statusLog = nullptr;
    Framework::DollStage::Doll::Linked::MeshStatusRef lastStatus;
    Platform::Matrix world = Platform::MatrixIdentity();
    float size = 0.0f;
    bool visible = true;
    Platform::Vector2 facing{0.0f, 1.0f};
    std::map<std::uint32_t, Platform::Matrix> bones;
    std::string lineName = "sword";
    Framework::DollStage::Doll::BodyLines weaponLine;

private:
    std::uint32_t m_id;
};

} // namespace EffectStage
