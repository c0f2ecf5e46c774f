#pragma once
// The guild feature as the game model and the dispatch chain reach it: each member is a process-
// wide singleton made with the other game handlers; until the feature is built its members are
// absent, the chain passes them by and its window stays closed.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IGuild {
public:
    class IUIHandler;
    class INetHandler;
};

// The guild packets.
class IGuild::INetHandler : public Common::MessageEntry<IGuild::INetHandler> {};

class IGuild::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IGuild::IUIHandler> {
public:
    // The local player's level changed: the guild window shows what the new level allows.
    // Default: nothing.
    virtual void OnLevelChanged() {}
    // Answers the invitation into the guild of the name from the inviting player: 1 joins, 0
    // refuses. Default: nothing.
    virtual void ReplyJoin(const std::string& /*guild*/, const std::string& /*inviting*/, std::uint8_t /*answer*/) {}
    // Closes the disband question. Default: nothing.
    virtual void HideDisband() {}
    // The guarded request that disbands the guild. Default: nothing.
    virtual void DisbandGuild() {}
};

} // namespace Framework::GameHandler
