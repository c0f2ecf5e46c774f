#pragma once
// The repository: the program's door to the resource units. It keeps nothing of its own; it works
// through the pool, the request queue and the pre-loader.

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class Repository : public IResource::IRepository {
public:
    // Registers the instance.
    Repository();
    // Clears the instance.
    ~Repository() override;

    bool Exists(const ResourceKey& key) override;
    IResource* Load(const ResourceKey& key) override;
    IResource* Request(const ResourceKey& key) override;
    int Release(IResource* unit) override;
    int Release(const ResourceKey& key) override;
    void Purge(std::uint32_t age) override;
    void RemoveByName(const std::string& name) override;
    void Remove(const ResourceKey& key) override;
    void Remove(IResource* unit) override;
    void CreateAction(const std::string& name, const std::string& text) override;
};

} // namespace Framework::ResManager::Resource
