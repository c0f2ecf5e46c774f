#pragma once
// A preload list: resource names grouped under type tags ("<texture>", "<mesh>", "<anim>",
// "<tpack>", "<skel>", "<pre>" and their closing tags), loaded at once or one entry per step.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"

namespace Framework::DriverKernel::Data {
class Text2;
}

namespace Framework::ResManager::Resource::Units {

class PreLoad final : public IResource {
public:
    struct Entry {
        ResourceType type;
        std::string name;
    };

    explicit PreLoad(std::string name) : IResource(std::move(name)) {}
    // Gives back the units it holds (logged) unless Unload did.
    ~PreLoad() override;
    ResourceType GetType() const override { return ResourceType::PreLoad; }
    // Loads every entry of a text data object through the repository now and deletes the data.
    // Each entry that loads keeps its reference; the first unit of each type is held.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Gives back the units held.
    void Unload() override;

    // Keeps a text data object (false for other data, which stays with the caller) and reads its
    // entries to be loaded one per LoadNext; the unit stays not loaded.
    bool Begin(std::unique_ptr<Framework::DriverKernel::IData>& data);
    // Loads the first entry still pending; false when none was.
    bool LoadNext();
    std::size_t GetPendingCount() const { return m_listPending.size(); }

    // The held unit of the type; null when none.
    IResource* GetHeld(ResourceType type) const;

    // The entries of a list in file order, entries of no type left out; the faults of its tags are
    // logged.
    static std::vector<Entry> ReadList(const Framework::DriverKernel::Data::Text2& text);

private:
    void LoadEntry(const Entry& entry);

    std::map<std::uint32_t, IResource*> m_mapHeld;
    std::list<Entry> m_listPending;
};

} // namespace Framework::ResManager::Resource::Units
