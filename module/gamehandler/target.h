#pragma once
// The target feature: which actor the local player has selected, and its members as the dispatch
// chain reaches them. Each is a process-wide singleton made with the other game handlers; until the
// feature is built its instances are absent, nothing is selected and the chain passes them by.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ITarget {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;
};

// The target refresh; looks at the tick.
class ITarget::INetHandler : public Common::MessageEntry<ITarget::INetHandler> {};
// Offered every message; takes none.
class ITarget::IUIHandler : public Common::MessageEntry<ITarget::IUIHandler> {
public:
    // Posts the target window's redraw. Default: nothing.
    virtual void RefreshAll() {}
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
