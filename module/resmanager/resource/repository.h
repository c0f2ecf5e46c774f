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
    void Detach(IResource* unit) override;
    void CreateAction(const std::string& name, const std::string& text) override;
    void CreateMap(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t third) override;
    void CreateMapEffect(const std::string& name) override;
    void CreateMapObject(const std::string& name) override;
    void CreateMapKeepout(const std::string& name, std::uint32_t width, std::uint32_t height) override;

private:
    // Pools a unit under the key when the key is free and the unit was made.
    void Adopt(const ResourceKey& key, std::unique_ptr<IResource> unit);
};

} // namespace Framework::ResManager::Resource
