#pragma once
// The effect unit table: the effect-unit descriptions of "effectdata.txt" by name.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::ResManager::Resource::Units {
class EffectData;
struct EffectUnitDesc;
}

namespace Framework::DriverKernel::Table {

class IEffectUnit : public Framework::Common::Singleton<IEffectUnit> {
public:
    // Gives back the unit held and clears the instance.
    virtual ~IEffectUnit() = default;
    // The description of the name, searched in the category that the name's first two characters
    // choose; null (traced) when the category or the name is absent. Valid until the next Reload.
    virtual const Framework::ResManager::Resource::Units::EffectUnitDesc* Find(const std::string& name) = 0;
    // Reads the file again; descriptions answered before are no longer valid.
    virtual void Reload() = 0;
};

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::EffectUnit {

// The category of a description name: "sp" 1, "dc" 2, "mh" 3, "lt" 4, "qa" 5, "sn" 6, "pt" 7,
// "wt" 8, "sw" 9, "sd" 10, "ms" 11 (letter case counts), 0 for anything else.
std::uint16_t CategoryOf(const std::string& name);

class EffectUnitImpl : public IEffectUnit {
public:
    // Registers the instance and loads "effectdata.txt".
    EffectUnitImpl();
    ~EffectUnitImpl() override;

    const Framework::ResManager::Resource::Units::EffectUnitDesc* Find(const std::string& name) override;
    void Reload() override;

private:
    struct Held;
    std::unique_ptr<Held> m_pHeld;
};

} // namespace Framework::DriverKernel::Table::EffectUnit

namespace DriverKernelTable {

// Makes the effect unit table when there is none.
void CreateEffectUnit();
// Deletes the effect unit table when there is one.
void DestroyEffectUnit();

} // namespace DriverKernelTable
