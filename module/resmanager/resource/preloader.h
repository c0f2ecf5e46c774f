#pragma once
// The pre-loader. Until it builds resources ahead, it never has work pending.

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class PreLoader final : public IResource::IPreLoader {
public:
    // Registers the instance.
    PreLoader() { Register(this); }
    // Clears the instance.
    ~PreLoader() override { Unregister(); }
    bool IsIdle() const override { return true; }
};

} // namespace Framework::ResManager::Resource
