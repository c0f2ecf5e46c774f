#pragma once
// The bone-id table.

#include <cstdint>
#include <map>
#include <string>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class BoneID final : public IResource::IBoneID {
public:
    // Registers the instance.
    BoneID();
    // Clears the instance.
    ~BoneID() override;
    int GetId(const std::string& name) override;

private:
    std::map<std::string, std::int32_t> m_Ids;
};

} // namespace Framework::ResManager::Resource
