#pragma once
// The sky table: the sky effects (lens flares) of "Environment/sky.txt" by time of day.

#include <cstdint>
#include <memory>

#include "framework/common/singleton.h"
#include "module/resmanager/resource/units/environment.h"

namespace Framework::DriverKernel::Table {

class ISky : public Framework::Common::Singleton<ISky> {
public:
    using SkyEffect = Framework::ResManager::Resource::Units::SSky::Stock::SKYEFFECT;

    // Gives back the unit held and clears the instance.
    virtual ~ISky() = default;
    // Gives the unit back and loads it again; the repository normally answers the same unit, so
    // sky effects answered before normally stay valid.
    virtual void Refresh() = 0;
    // Loads the sky file; the table is loaded when a unit came back. A unit held before is given
    // back first.
    virtual void Load() = 0;
    // Gives the unit back; nothing when none is held.
    virtual void Unload() = 0;
    // Reads the sky file again; sky effects answered before are no longer valid.
    virtual void Reload() = 0;
    // The sky effect of exactly that time of day; null when there is none or nothing is loaded.
    virtual const SkyEffect* Find(std::uint32_t timeOfDay) = 0;
};

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::Sky {

class Provider : public ISky {
public:
    // Registers the instance and loads the sky file.
    Provider();
    ~Provider() override;

    void Refresh() override;
    void Load() override;
    void Unload() override;
    void Reload() override;
    const SkyEffect* Find(std::uint32_t timeOfDay) override;

    // Whether a unit is held.
    bool IsLoaded() const;

private:
    struct Held;
    std::unique_ptr<Held> m_pHeld;
};

} // namespace Framework::DriverKernel::Table::Sky

namespace DriverKernelTable {

// Makes the sky table when there is none.
void CreateSky();
// Deletes the sky table when there is one.
void DestroySky();

} // namespace DriverKernelTable
