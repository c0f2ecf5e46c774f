#pragma once
// The effect model table: the effect models of "effectmodel.txt" by model id.

#include <cstdint>
#include <memory>

#include "framework/common/singleton.h"

namespace Framework::ResManager::Resource::Units {
struct EffectModelRecord;
}

namespace Framework::DriverKernel::Table {

class IEffectModel : public Framework::Common::Singleton<IEffectModel> {
public:
    // Gives back the unit held and clears the instance.
    virtual ~IEffectModel() = default;
    // The model of the id, or null (also when no unit is held). Valid until the next Reload.
    virtual const Framework::ResManager::Resource::Units::EffectModelRecord* Find(std::uint32_t id) = 0;
    // Reads the file again; models answered before are no longer valid.
    virtual void Reload() = 0;
};

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::EffectModel {

class EffectModelImpl : public IEffectModel {
public:
    // Registers the instance and loads "effectmodel.txt".
    EffectModelImpl();
    ~EffectModelImpl() override;

    const Framework::ResManager::Resource::Units::EffectModelRecord* Find(std::uint32_t id) override;
    void Reload() override;

private:
    struct Held;
    std::unique_ptr<Held> m_pHeld;
};

} // namespace Framework::DriverKernel::Table::EffectModel

namespace DriverKernelTable {

// Makes the effect model table when there is none.
void CreateEffectModel();
// Deletes the effect model table when there is one.
void DestroyEffectModel();

} // namespace DriverKernelTable
