#pragma once
// A property file: key and value lines, at top level or in named sections. Keys and section names
// are matched exactly.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units {

class Property final : public IResource {
public:
    // One line: its first token, its other tokens and the line as read.
    struct Item {
        std::string key;
        std::vector<std::string> values;
        std::string line;
    };

    // The lines of a section, in file order.
    struct Section {
        std::string name;
        std::vector<Item> items;

        // The first item with exactly this key, or null.
        const Item* FindItem(const std::string& key) const;
    };

    explicit Property(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::Property; }
    // Reads a text data object's items and sections, then deletes it.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The top-level items.
    std::size_t GetItemCount() const { return m_Items.size(); }
    // The top-level item of an index below the count.
    const Item& GetItem(std::size_t index) const { return m_Items[index]; }
    // The first top-level item with exactly this key, or null.
    const Item* FindItem(const std::string& key) const;
    // The section of exactly this name, or null.
    const Section* FindSection(const std::string& name) const;

private:
    std::vector<Item> m_Items;
    std::map<std::string, Section> m_Sections;
};

} // namespace Framework::ResManager::Resource::Units
