#pragma once
// The target feature as the game model reaches it: which actor the local player has selected. A
// process-wide singleton made with the other game handlers; until the feature is built its
// instance is absent and nothing is selected.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class ITarget {
public:
    class IReference;
};

class ITarget::IReference : public Framework::Common::Singleton<ITarget::IReference> {
public:
    virtual ~IReference() = default;
    // The actor id of the current target, 0 for none.
    virtual std::uint32_t GetTargetId() const = 0;
};

// The current target of the program's target feature, or 0 while there is none.
inline std::uint32_t LocalTargetId()
{
    return ITarget::IReference::ms_pInstance != nullptr ? ITarget::IReference::ms_pInstance->GetTargetId() : 0;
}

} // namespace Framework::GameHandler
