#pragma once
// The party feature as the game model and the dispatch chain reach it, with the party position
// notice that the local player sends: each member is a process-wide singleton made with the other
// game handlers; until the feature is built its members are absent, the chain passes them by and
// its window stays closed.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IParty {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
};

// The party packets and the notice of a creature leaving the view.
class IParty::INetHandler : public Common::MessageEntry<IParty::INetHandler> {};

class IParty::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IParty::IUIHandler> {
public:
    // Whether the character of the name is in the local player's party. Default: false.
    virtual bool IsMember(const std::string& /*name*/) const { return false; }
    // The user's own member id as the party packets give it. Default: 0xFFFFFFFF, no party.
    virtual std::uint32_t GetMyID() const { return 0xFFFFFFFF; }
    // The name of the member of the id in the party's member list; "" when the id is not a
    // member. Default: "".
    virtual std::string GetMemberName(std::uint32_t /*id*/) const { return {}; }
};

// The party as the inventory reads it.
class IParty::IReference : public Framework::Common::Singleton<IParty::IReference> {
public:
    virtual ~IReference() = default;
    // The user's role: 0 in no party, 1 the leader, 2 a member.
    virtual std::uint32_t GetState() const = 0;
};

// Whether the user is in a party; false while there is no party feature.
inline bool InParty()
{
    return IParty::IReference::ms_pInstance != nullptr && IParty::IReference::ms_pInstance->GetState() != 0;
}

class IPartyNotify : public Framework::Common::Singleton<IPartyNotify> {
public:
    virtual ~IPartyNotify() = default;
    // Sends the party position packet while the local player is in a party.
    virtual void Run() = 0;
};

} // namespace Framework::GameHandler
