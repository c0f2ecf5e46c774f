/*
 * Owns the units, in a map by key and in a second list for those taken from their keys while still
 * held. Callers work with raw pointers; Remove, RemoveByName and Purge delete only idle units, so
 * a held pointer stays good while the pool lives. Detaching frees the key for another unit, and
 * the detached one is deleted when its last holder releases it.
 */
#include "module/resmanager/resource/resourcepool.h"

#include <algorithm>
#include <utility>

#include "module/resmanager/resmanager.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource {

ResourcePool::ResourcePool() { Register(this); }

ResourcePool::~ResourcePool()
{
    // Units give back what they hold through the repository, which still finds them here.
    for (auto& entry : m_Units)
        entry.second->Unload();
    for (auto& unit : m_Detached)
        unit->Unload();
    // Deletion starts only after each unit has unloaded, so no unit is gone while another still
    // has to give it back.
    while (!m_Units.empty())
        Erase(m_Units.begin());
    m_Detached.clear();
    Unregister();
}

bool ResourcePool::IsIdle(const IResource& unit)
{
    const IResource::Stock& stock = unit.GetStock();
    return stock.bLoaded != 0 && stock.nRefCount == 0;
}

ResourcePool::Units::iterator ResourcePool::Erase(Units::iterator entry)
{
    // The unit leaves the map before its destructor runs, so a lookup made from there cannot find
    // the dying unit.
    std::unique_ptr<IResource> unit = std::move(entry->second);
    const Units::iterator next = m_Units.erase(entry);
    unit.reset();  // deleted once out of the map
    return next;
}

IResource* ResourcePool::Find(const ResourceKey& key)
{
    const auto entry = m_Units.find(key);
    return entry != m_Units.end() ? entry->second.get() : nullptr;
}

bool ResourcePool::Add(const ResourceKey& key, std::unique_ptr<IResource>& unit)
{
    // On refusal the unit stays with the caller; on success the caller's pointer is left empty.
    if (unit == nullptr || m_Units.count(key) != 0)
        return false;
    m_Units.emplace(key, std::move(unit));
    return true;
}

void ResourcePool::RemoveByName(const std::string& name)
{
    const std::string normal = NormalizeName(name);
    for (auto entry = m_Units.begin(); entry != m_Units.end();) {
        if (entry->second->GetStock().strName != normal) {
            ++entry;
            continue;
        }
        // Units of different types can share the name. The first match that is held or not loaded
        // ends the walk, so later matches stay, while those already deleted remain gone.
        if (!IsIdle(*entry->second))
            return;
        entry = Erase(entry);
    }
}

void ResourcePool::Remove(const ResourceKey& key)
{
    const auto entry = m_Units.find(key);
    if (entry != m_Units.end() && IsIdle(*entry->second))
        Erase(entry);
}

void ResourcePool::Purge(std::uint32_t age)
{
    const std::uint32_t now = Clock::GameTime();
    // At time 1000 an age of 300 gives 700: a unit last touched at 650 goes, one touched at 700
    // stays. An age beyond the current time gives 0 instead of wrapping round, and then nothing is
    // old enough to go.
    const std::uint32_t threshold = age > now ? 0 : now - age;
    for (auto entry = m_Units.begin(); entry != m_Units.end();) {
        const IResource& unit = *entry->second;
        if (!IsIdle(unit) || unit.GetStock().dwTouchTime >= threshold) {
            ++entry;
            continue;
        }
        Util::NullLog("Remove Resouce " + unit.GetStock().strName);
        entry = Erase(entry);
    }
}

void ResourcePool::Detach(const ResourceKey& key, const IResource* unit)
{
    const auto entry = m_Units.find(key);
    // The key may have passed to another unit, so the pointer must match as well.
    if (entry == m_Units.end() || entry->second.get() != unit)
        return;
    std::unique_ptr<IResource> detached = std::move(entry->second);
    m_Units.erase(entry);
    // Without a holder the unit is deleted on return, and the caller's pointer is then dead.
    if (detached->GetStock().nRefCount > 0)
        m_Detached.push_back(std::move(detached));
}

bool ResourcePool::IsDetached(const IResource* unit) const
{
    return std::any_of(m_Detached.begin(), m_Detached.end(), [unit](const auto& held) { return held.get() == unit; });
}

int ResourcePool::ReleaseDetached(IResource* unit)
{
    const auto held = std::find_if(m_Detached.begin(), m_Detached.end(), [unit](const auto& h) { return h.get() == unit; });
    if (held == m_Detached.end())
        return -1;
    const int left = unit->Release();
    // The last release deletes the unit, so the pointer must not be used after a result of 0 or
    // less.
    if (left <= 0)
        m_Detached.erase(held);
    return left;
}

} // namespace Framework::ResManager::Resource
