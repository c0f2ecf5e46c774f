#pragma once
// The status feature as the local player and the dispatch chain reach it: the status window's tick
// and death notices. Each member is a process-wide singleton made with the other game handlers;
// until the feature is built its members are absent and the player goes without it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IStatus {
public:
    class IUIHandler;
    class INetHandler;
};

class IStatus::IUIHandler : public Framework::Common::Singleton<IStatus::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // One tick of the status window at the server time.
    virtual void Tick(std::uint32_t serverTime) = 0;
    // The chain's entry: the status console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // The local player died. Default: nothing.
    virtual void OnPlayerDead() {}
    // Another actor died. Default: nothing.
    virtual void OnActorDead(std::uint32_t actor) { (void)actor; }
};

// The status packets.
class IStatus::INetHandler : public Common::MessageEntry<IStatus::INetHandler> {};

} // namespace Framework::GameHandler
