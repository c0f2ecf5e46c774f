#pragma once
// The pre-loader: keys are added with what they link to, their files read at once, and then each
// is built into a pooled unit one step per call by a resource builder of its type.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class PreLoader final : public IResource::IPreLoader {
public:
    // Builds one unit from its file in steps.
    class IResBuilder {
    public:
        class IFactory;

        virtual ~IResBuilder() = default;
        // Starts the build of the named unit from its data object (null when the file was missing),
        // which the builder takes.
        virtual void Begin(const std::string& name, std::unique_ptr<Framework::DriverKernel::IData> data) = 0;
        // One step; work receives the work it did. True when the build had finished before the call.
        virtual bool Step(std::uint32_t& work) = 0;
        // Hands the built unit over; null when none was built.
        virtual std::unique_ptr<IResource> GetResource() = 0;
        // The work left.
        virtual std::uint32_t GetWork() const = 0;
    };

    // Reads the keys that a key's file links to.
    class ILinkedRes {
    public:
        virtual ~ILinkedRes() = default;
        // Appends to keys the keys that the key's file names, in file order.
        virtual void Gather(const ResourceKey& key, std::vector<ResourceKey>& keys) = 0;
    };

    // Registers the instance and creates the builder factory when there is none.
    PreLoader();
    // Deletes the pending builds and the builder factory and clears the instance; the preloaded
    // units are not given back.
    ~PreLoader() override;

    void Add(const ResourceKey& key) override;
    std::uint32_t GetTotal() const override;
    bool Step(std::uint32_t& progress) override;
    void Clear() override;
    bool IsIdle() const override { return m_mapPending.empty(); }

private:
    // Add, skipping a key already on the path of links that led to it.
    void AddLinked(const ResourceKey& key, std::vector<ResourceKey>& path);

    std::vector<IResource*> m_vecPreloaded;
    std::map<ResourceKey, std::unique_ptr<IResBuilder>> m_mapPending;
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwProgress = 0;
    std::unique_ptr<ILinkedRes> m_pLinkedRes;
};

// Makes the builder of a type.
class PreLoader::IResBuilder::IFactory : public Framework::Common::Singleton<PreLoader::IResBuilder::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new builder: a map builder for 2, a preload-list builder for 24, a plain one otherwise.
    virtual std::unique_ptr<IResBuilder> Create(ResourceType type) = 0;
};

} // namespace Framework::ResManager::Resource
