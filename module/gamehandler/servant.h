#pragma once
// The servant feature as the game model and the dispatch chain reach it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent and the chain passes them by.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IServant {
public:
    class IUIHandler;
    class INetHandler;
};

// The servant packets.
class IServant::INetHandler : public Common::MessageEntry<IServant::INetHandler> {};

class IServant::IUIHandler : public Framework::Common::Singleton<IServant::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The local player's servant came or went: the servant window shows it anew.
    virtual void Refresh() = 0;
    // The chain's entry: the servant's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // The actor the player picked for his servant while targeting for it. Default: nothing.
    virtual void SetTarget(std::uint32_t actor) { (void)actor; }
    // Gives the servant the command 0 to 4 of the servant window. Default: nothing.
    virtual void SelectCommand(std::int32_t command) { (void)command; }
};

} // namespace Framework::GameHandler
