#pragma once
// The resource pool: every unit that exists, by key. It owns the units; a unit leaves it only by
// being deleted.

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class ResourcePool final : public IResource::IResourcePool {
public:
    // Registers the instance.
    ResourcePool();
    // Lets every unit give back its sub-resources (Unload), then deletes every unit, then clears
    // the instance.
    ~ResourcePool() override;

    IResource* Find(const ResourceKey& key) override;
    bool Add(const ResourceKey& key, std::unique_ptr<IResource>& unit) override;
    void RemoveByName(const std::string& name) override;
    void Remove(const ResourceKey& key) override;
    void Purge(std::uint32_t age) override;
    void Detach(const ResourceKey& key, const IResource* unit) override;
    bool IsDetached(const IResource* unit) const override;
    int ReleaseDetached(IResource* unit) override;

    // The number of units pooled.
    std::size_t GetCount() const { return m_Units.size(); }

private:
    using Units = std::map<ResourceKey, std::unique_ptr<IResource>>;

    // Whether the unit is loaded and nobody holds it.
    static bool IsIdle(const IResource& unit);
    // Takes the entry out and deletes its unit; the entry after it.
    Units::iterator Erase(Units::iterator entry);

    Units m_Units;
    std::vector<std::unique_ptr<IResource>> m_Detached;  // taken from their keys, still held
};

} // namespace Framework::ResManager::Resource
