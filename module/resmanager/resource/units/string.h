#pragma once
// A string file: texts numbered by category and code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units {

class String final : public IResource {
public:
    // The texts of one category, by code.
    using Codes = std::map<std::uint16_t, std::string>;
    // The categories, by number.
    using Categories = std::map<std::uint16_t, Codes>;

    explicit String(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::String; }
    // Reads a text data object's categories, then deletes it.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const Categories& GetCategories() const { return m_Categories; }

private:
    Categories m_Categories;
};

} // namespace Framework::ResManager::Resource::Units
