#pragma once
// The party feature: the client's copy of the user's party (role, name, leader, item rule, free
// count and one record per member), the party packets that keep it, the window logic that asks for
// party actions and opens the party windows, and the keep-alive command the local player runs about
// once a second. Each member is a process-wide singleton made with the other game handlers; until
// the feature is made its members are absent, the chain passes them by and its window stays closed.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IParty {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
    class ICommand;

    // A party holds at most this many members; the free count F runs from 0 to it.
    static constexpr std::uint32_t kMaxMembers = 6;
    static constexpr std::uint32_t kStatusIcons = 8;
    // The user's roles.
    static constexpr std::uint32_t kNoParty = 0;
    static constexpr std::uint32_t kLeader = 1;
    static constexpr std::uint32_t kMember = 2;

    // One member as the party packets give it.
    struct PartyMemberInfo {
        std::uint32_t dwId = 0;
        std::uint32_t dwLevel = 0;
        std::uint32_t dwClass = 0;
        std::string strName;     // at most 24 bytes
        std::string strMapName;  // the map list's name of the member's map
        float fHP = 0.0f;        // a ratio: the wire's percent times 0.01
        std::uint8_t bySameMap = 0;  // 1 when on the map of the user's own member record
        float fX = 0.0f;
        float fY = 0.0f;
        std::uint8_t byStatus[kStatusIcons] = {};
    };
};

// The party data. Every change is followed by NotifyAll from the party packets' handler.
class IParty::IReference : public Framework::Common::Singleton<IParty::IReference> {
public:
    // A walk over the members: its end is fixed when it is made.
    class IIterator {
    public:
        virtual ~IIterator() = default;
        // The current member, or null when there is none or the walk is past its end.
        virtual const PartyMemberInfo* Current() const = 0;
        virtual bool HasNext() const = 0;
        virtual void Next() = 0;
        virtual std::uint32_t Count() const = 0;
    };

    virtual ~IReference() = default;
    // The user's role: 0 in no party, 1 the leader, 2 a member.
    virtual std::uint32_t GetState() const = 0;
    virtual void SetState(std::uint32_t state) = 0;
    // State 1 when true, else 2.
    virtual void SetLeaderState(bool leader) = 0;
    virtual void SetPartyName(const std::string& name) = 0;
    virtual std::string GetPartyName() const = 0;
    virtual void SetLeaderID(std::uint32_t id) = 0;
    virtual std::uint32_t GetLeaderID() const = 0;
    virtual void SetMyID(std::uint32_t id) = 0;
    virtual std::uint32_t GetMyID() const = 0;
    virtual void SetItemWay(std::uint8_t way) = 0;
    virtual std::uint8_t GetItemWay() const = 0;
    // The free count F as the server gives it; GetFilledCount is 6 − F.
    virtual void SetFreeCount(std::uint32_t count) = 0;
    virtual std::uint32_t GetFreeCount() const = 0;
    virtual std::uint32_t GetFilledCount() const = 0;
    // Appends a copy of the member (no check for its id), lowers F to 6 − the member count when
    // they sum above 6, and refreshes every member's same-map flag.
    virtual void AddMember(const PartyMemberInfo& member) = 0;
    // Removes the first member of the id; nothing when none.
    virtual void RemoveMember(std::uint32_t id) = 0;
    virtual void ClearMembers() = 0;
    // The first member whose name is exactly the text, or null; valid until the list changes.
    virtual const PartyMemberInfo* FindMember(const std::string& name) const = 0;
    // The first member of the id changes; nothing when there is none. SetMemberMap takes the name
    // from the map list ("Invalid Name" for an unknown map) and refreshes the same-map flags; a null
    // status changes nothing.
    virtual void SetMemberHP(std::uint32_t id, float hp) = 0;
    virtual void SetMemberLevel(std::uint32_t id, std::uint32_t level) = 0;
    virtual void SetMemberMap(std::uint32_t id, std::uint16_t map) = 0;
    virtual void SetMemberPosition(std::uint32_t id, float x, float y) = 0;
    virtual void SetMemberStatus(std::uint32_t id, const std::uint8_t* status) = 0;
    // A new walk, owned by the caller until ReleaseIterator (which takes null too).
    virtual IIterator* CreateIterator() const = 0;
    virtual void ReleaseIterator(IIterator* iterator) const = 0;
    virtual void NotifyAll() = 0;
    virtual void Attach(Common::IObserver* observer) = 0;
    virtual void Detach(Common::IObserver* observer) = 0;
};

// Whether the user is in a party; false while there is no party feature.
inline bool InParty()
{
    return IParty::IReference::ms_pInstance != nullptr && IParty::IReference::ms_pInstance->GetState() != 0;
}

// The party packets and the notice of a creature leaving the view (taken for a member only).
class IParty::INetHandler : public Common::MessageEntry<IParty::INetHandler> {};

// The party window logic. Show and Hide are ShowParty and HideParty. The requests go through the
// request state of the user's role; none blocks a wait. The defaults do nothing (false, 0, no
// party) until the feature is made.
class IParty::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IParty::IUIHandler> {
public:
    // Whether the character of the name is in the user's party.
    virtual bool IsPartyMember(const std::string& /*name*/) const { return false; }
    // The user's own member id as the party packets give it; 0xFFFFFFFF in no party.
    virtual std::uint32_t GetMyID() const { return 0xFFFFFFFF; }
    // The name of the first member of the id; "" when the id is not a member.
    virtual std::string GetMemberName(std::uint32_t /*id*/) const { return {}; }
    virtual std::uint32_t GetState() const { return kNoParty; }
    virtual std::string GetPartyName() const { return {}; }
    virtual std::uint8_t GetItemWay() const { return 0; }
    virtual std::uint32_t GetLeaderID() const { return 0; }
    virtual std::uint32_t GetFilledCount() const { return 0; }
    // A new walk over the party data's members, owned by the caller until ReleaseIterator (which
    // takes null too); null without party data.
    virtual IReference::IIterator* CreateIterator() const { return nullptr; }
    virtual void ReleaseIterator(IReference::IIterator* /*iterator*/) const {}

    // The requests; each does what the role allows and nothing else. Create and Rename ignore an
    // empty name; Expel and Delegate ignore the own id.
    virtual void Create(const std::string& /*name*/, std::uint8_t /*way*/) {}
    virtual void Leave() {}
    virtual void Expel(std::uint32_t /*id*/) {}
    virtual void Rename(const std::string& /*name*/) {}
    virtual void Delegate(std::uint32_t /*id*/) {}
    virtual void SetItemWay(std::uint8_t /*way*/) {}
    virtual void Disband() {}
    virtual void IncreaseCount() {}
    virtual void DecreaseCount() {}
    // Sends the invitation of the invitee by the inviting player into the party of the name;
    // false, with nothing sent, when a text is empty or longer than its field (24, 24, 39 bytes).
    virtual bool Invite(const std::string& /*invitee*/, const std::string& /*inviting*/, const std::string& /*party*/)
    {
        return false;
    }

    // The party state window.
    virtual void ShowStatus() {}
    virtual void HideStatus() {}
};

// The keep-alive: sends the header-only party notice while the user is in a party.
class IParty::ICommand : public Framework::Common::Singleton<IParty::ICommand> {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

} // namespace Framework::GameHandler
