/*
 * Holds one unit loaded from "Environment/sky.txt" and answers sky effects from it by time of day;
 * the constructor loads it at once, and a lookup with no unit held gives null.
 */
#include "module/driverkernel/table/sky.h"

#include "module/driverkernel/table/heldunit.h"

namespace Framework::DriverKernel::Table::Sky {

using Framework::ResManager::Resource::Units::SSky;

struct Provider::Held {
    HeldUnit<SSky> sky{"Environment/sky.txt", Framework::ResManager::ResourceType::SSky};
};

Provider::Provider() : m_pHeld(std::make_unique<Held>())
{
    Register(this);
    Refresh();
}

Provider::~Provider()
{
    // Gives the unit back while the instance is still registered; left to the member's own
    // destruction, this would happen only after Unregister.
    m_pHeld.reset();
    Unregister();
}

bool Provider::IsLoaded() const { return m_pHeld->sky.Get() != nullptr; }

void Provider::Refresh()
{
    Unload();
    Load();
}

void Provider::Load() { m_pHeld->sky.Load(); }

void Provider::Unload() { m_pHeld->sky.Release(); }

void Provider::Reload() { m_pHeld->sky.Reload(); }

const ISky::SkyEffect* Provider::Find(std::uint32_t timeOfDay)
{
    const SSky* sky = m_pHeld->sky.Get();
    return sky != nullptr ? sky->Find(timeOfDay) : nullptr;
}

} // namespace Framework::DriverKernel::Table::Sky

namespace DriverKernelTable {

namespace Table = Framework::DriverKernel::Table;

void CreateSky() { Table::CreateIfAbsent<Table::ISky, Table::Sky::Provider>(); }
void DestroySky() { Table::DestroyIfPresent<Table::ISky>(); }

} // namespace DriverKernelTable
