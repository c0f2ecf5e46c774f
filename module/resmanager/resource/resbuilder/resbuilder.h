#pragma once
// The pre-loader's resource builders (a map in leaves, a preload list by entries, any other unit
// in one step), their factory and the reader of the keys that a file links to.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource/preloader.h"

namespace Framework::ResManager::Resource::Units {
class Map;
class PreLoad;
}

namespace Framework::ResManager::Resource::ResBuilder {

using IResBuilder = PreLoader::IResBuilder;

// Any unit but a map or a preload list: made and loaded from its data in one step (work 1). A
// missing file, a type without a unit class or refused data build nothing (work 0).
class Normal final : public IResBuilder {
public:
    explicit Normal(ResourceType type) : m_Type(type) {}
    void Begin(const std::string& name, std::unique_ptr<Framework::DriverKernel::IData> data) override;
    bool Step(std::uint32_t& work) override;
    std::unique_ptr<IResource> GetResource() override { return std::move(m_pUnit); }
    std::uint32_t GetWork() const override { return m_bDone ? 0 : 1; }

private:
    ResourceType m_Type;
    std::string m_strName;
    std::unique_ptr<Framework::DriverKernel::IData> m_pData;
    std::unique_ptr<IResource> m_pUnit;
    bool m_bDone = false;
};

// A map, one deferred leaf per step (work 1 each), then its water surfaces.
class Map final : public IResBuilder {
public:
    Map();
    ~Map() override;
    void Begin(const std::string& name, std::unique_ptr<Framework::DriverKernel::IData> data) override;
    bool Step(std::uint32_t& work) override;
    std::unique_ptr<IResource> GetResource() override;
    std::uint32_t GetWork() const override { return m_dwWork; }

private:
    std::unique_ptr<Units::Map> m_pUnit;
    bool m_bDone = false;
    std::uint32_t m_dwWork = 0;
};

// A preload list, one entry per step (work 5 each).
class PreLoad final : public IResBuilder {
public:
    static constexpr std::uint32_t kWorkPerEntry = 5;

    PreLoad();
    ~PreLoad() override;
    void Begin(const std::string& name, std::unique_ptr<Framework::DriverKernel::IData> data) override;
    bool Step(std::uint32_t& work) override;
    std::unique_ptr<IResource> GetResource() override;
    std::uint32_t GetWork() const override { return m_dwWork; }

private:
    std::unique_ptr<Units::PreLoad> m_pUnit;
    bool m_bDone = false;
    std::uint32_t m_dwWork = 0;
};

class Factory final : public IResBuilder::IFactory {
public:
    // Registers the instance.
    Factory() { Register(this); }
    // Clears the instance.
    ~Factory() override { Unregister(); }
    std::unique_ptr<IResBuilder> Create(ResourceType type) override;
};

// Links: a map's tile, custom-tile (type 1, below its tile folder) and water (type 17) names; a
// map-object file's object names (type 15); a preload list's nested lists (type 24).
class LinkedRes final : public PreLoader::ILinkedRes {
public:
    void Gather(const ResourceKey& key, std::vector<ResourceKey>& keys) override;
};

} // namespace Framework::ResManager::Resource::ResBuilder
