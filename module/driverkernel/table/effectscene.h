#pragma once
// The effect scene table: the composed effects of "effectscene.txt" by category and effect id.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/common/singleton.h"

namespace Framework::ResManager::Resource::Units {
struct EffectCategory;
struct EffectDesc;
}

namespace Framework::DriverKernel::Table {

// A category code in the upper 16 bits and an effect id in the lower 16 bits.
using EffectKey = std::uint32_t;

class IEffectScene : public Framework::Common::Singleton<IEffectScene> {
public:
    using Categories = std::map<std::uint16_t, Framework::ResManager::Resource::Units::EffectCategory>;

    // Gives back the unit held and clears the instance.
    virtual ~IEffectScene() = default;
    // The effect of the key; null when no unit is held, and null (traced) when the category or
    // the effect id is absent. Valid until the next Reload.
    virtual const Framework::ResManager::Resource::Units::EffectDesc* Find(EffectKey key) = 0;
    // Reads the file again; effects answered before are no longer valid.
    virtual void Reload() = 0;
    // Every category, by code; empty when no unit is held.
    virtual const Categories& GetCategories() = 0;
    // The category of the code, or null.
    virtual const Framework::ResManager::Resource::Units::EffectCategory* FindCategory(std::uint16_t code) = 0;
};

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::EffectScene {

class EffectSceneImpl : public IEffectScene {
public:
    // Registers the instance and loads "effectscene.txt".
    EffectSceneImpl();
    ~EffectSceneImpl() override;

    const Framework::ResManager::Resource::Units::EffectDesc* Find(EffectKey key) override;
    void Reload() override;
    const Categories& GetCategories() override;
    const Framework::ResManager::Resource::Units::EffectCategory* FindCategory(std::uint16_t code) override;

private:
    struct Held;
    std::unique_ptr<Held> m_pHeld;
};

} // namespace Framework::DriverKernel::Table::EffectScene

namespace DriverKernelTable {

// Makes the effect scene table when there is none.
void CreateEffectScene();
// Deletes the effect scene table when there is one.
void DestroyEffectScene();

} // namespace DriverKernelTable
