#pragma once
// A resource repository of textures, texture packs, meshes, line scripts and map light descriptions
// made in memory, whose loaded flags the test sets: a pack holds the named textures in its slots.
// Every unit handed out is counted, so a test sees what its holders gave back.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/script.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/resmanager/resource/units/wholefile.h"

class TextureShelf final : public Framework::ResManager::IResource::IRepository {
public:
    using IResource = Framework::ResManager::IResource;
    using ResourceKey = Framework::ResManager::ResourceKey;
    using ResourceType = Framework::ResManager::ResourceType;

    TextureShelf() { Register(this); }
    ~TextureShelf() override { Unregister(); }

    // A texture of the name, loaded or not.
    IResource* PutTexture(const std::string& name, bool loaded = true)
    {
        auto unit = std::make_unique<Framework::ResManager::Resource::Units::Texture>(name);
        unit->GetStock().bLoaded = loaded ? 1 : 0;
        IResource* made = unit.get();
        m_Units[{name, ResourceType::Texture}] = std::move(unit);
        return made;
    }

    // A pack of the name holding count textures "<name>_<slot>", loaded or not.
    Framework::ResManager::Resource::Units::TexturePack* PutPack(const std::string& name, std::uint32_t count, bool loaded = true)
    {
        auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
        for (std::uint32_t slot = 0; slot < count; ++slot) {
            const std::string texture = name + "_" + std::to_string(slot);
            PutTexture(texture);
            text->AddLine(std::to_string(slot) + " " + texture);
        }
        auto pack = std::make_unique<Framework::ResManager::Resource::Units::TexturePack>(name);
        std::unique_ptr<Framework::DriverKernel::IData> data = std::move(text);
        EXPECT_TRUE(pack->Load(data));
        pack->GetStock().bLoaded = loaded ? 1 : 0;
        auto* made = pack.get();
        m_Units[{name, ResourceType::TexturePack}] = std::move(pack);
        return made;
    }

    // An empty mesh of the name, loaded or not.
    IResource* PutMesh(const std::string& name, bool loaded = true)
    {
        auto unit = std::make_unique<Framework::ResManager::Resource::Units::Mesh>(name);
        unit->GetStock().bLoaded = loaded ? 1 : 0;
        IResource* made = unit.get();
        m_Units[{name, ResourceType::Mesh}] = std::move(unit);
        return made;
    }

    // A line script of the name (a window layout, for one) holding the lines.
    void PutScript(const std::string& name, const std::vector<std::string>& lines)
    {
        PutText<Framework::ResManager::Resource::Units::Script>(name, ResourceType::Script, lines);
    }

    // A map light description of the name read from the lines.
    void PutMapLight(const std::string& name, const std::vector<std::string>& lines)
    {
        PutText<Framework::ResManager::Resource::Units::MapLight>(name, ResourceType::MapLight, lines);
    }

    IResource* Find(const std::string& name, ResourceType type) const
    {
        const auto found = m_Units.find({name, type});
        return found != m_Units.end() ? found->second.get() : nullptr;
    }

    // The references handed out and not given back.
    std::int32_t Held() const { return m_nHeld; }

    bool Exists(const ResourceKey& key) override { return m_Units.count(key) != 0; }
    IResource* Load(const ResourceKey& key) override
    {
        const auto found = m_Units.find(key);
        if (found == m_Units.end())
            return nullptr;
        found->second->AddRef();
        ++m_nHeld;
        return found->second.get();
    }
    IResource* Request(const ResourceKey& key) override { return Load(key); }
    int Release(IResource* unit) override
    {
        if (unit == nullptr)
            return -1;
        --m_nHeld;
        return unit->Release();
    }
    int Release(const ResourceKey& key) override
    {
        const auto found = m_Units.find(key);
        return found != m_Units.end() ? Release(found->second.get()) : -1;
    }
    void Purge(std::uint32_t) override {}
    void RemoveByName(const std::string&) override {}
    void Remove(const ResourceKey&) override {}
    void Remove(IResource*) override {}
    void Detach(IResource*) override {}
    void CreateAction(const std::string&, const std::string&) override {}
    void CreateMap(const std::string&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void CreateMapEffect(const std::string&) override {}
    void CreateMapObject(const std::string&) override {}
    void CreateMapKeepout(const std::string&, std::uint32_t, std::uint32_t) override {}

private:
    // A unit of the class read from a text of the lines, loaded.
    template <typename Unit>
    void PutText(const std::string& name, ResourceType type, const std::vector<std::string>& lines)
    {
        auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
        for (const std::string& line : lines)
            text->AddLine(line);
        auto unit = std::make_unique<Unit>(name);
        std::unique_ptr<Framework::DriverKernel::IData> data = std::move(text);
        EXPECT_TRUE(unit->Load(data));
        unit->GetStock().bLoaded = 1;
        m_Units[{name, type}] = std::move(unit);
    }

    std::map<ResourceKey, std::unique_ptr<IResource>> m_Units;
    std::int32_t m_nHeld = 0;
};
