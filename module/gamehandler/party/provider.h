#pragma once
// The party feature's singletons as the registry makes them: the data (reference first), the
// window logic with its request states, the packet handler and the keep-alive command.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/party.h"

namespace Framework::GameHandler::Party {

// The member walk: refers to the member list, its end fixed at creation.
class Iterator final : public IParty::IReference::IIterator {
public:
    explicit Iterator(const std::vector<IParty::PartyMemberInfo>& members) : m_Members(members), m_End(members.size()) {}

    const IParty::PartyMemberInfo* Current() const override;
    bool HasNext() const override;
    void Next() override;
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(m_Members.size()); }

private:
    const std::vector<IParty::PartyMemberInfo>& m_Members;
    std::size_t m_Index = 0;
    std::size_t m_End;
};

class Reference : public IParty::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    std::uint32_t GetState() const override { return m_dwState; }
    void SetState(std::uint32_t state) override { m_dwState = state; }
    void SetLeaderState(bool leader) override { m_dwState = leader ? IParty::kLeader : IParty::kMember; }
    void SetPartyName(const std::string& name) override { m_strName = name; }
    std::string GetPartyName() const override { return m_strName; }
    void SetLeaderID(std::uint32_t id) override { m_dwLeader = id; }
    std::uint32_t GetLeaderID() const override { return m_dwLeader; }
    void SetMyID(std::uint32_t id) override { m_dwMine = id; }
    std::uint32_t GetMyID() const override { return m_dwMine; }
    void SetItemWay(std::uint8_t way) override { m_byWay = way; }
    std::uint8_t GetItemWay() const override { return m_byWay; }
    void SetFreeCount(std::uint32_t count) override { m_dwFree = count; }
    std::uint32_t GetFreeCount() const override { return m_dwFree; }
    // A free count above 6 from the server reads as a full party's 0, not as a wrapped number.
    std::uint32_t GetFilledCount() const override { return m_dwFree < IParty::kMaxMembers ? IParty::kMaxMembers - m_dwFree : 0; }
    void AddMember(const IParty::PartyMemberInfo& member) override;
    void RemoveMember(std::uint32_t id) override;
    void ClearMembers() override { std::vector<IParty::PartyMemberInfo>().swap(m_Members); }
    const IParty::PartyMemberInfo* FindMember(const std::string& name) const override;
    void SetMemberHP(std::uint32_t id, float hp) override;
    void SetMemberLevel(std::uint32_t id, std::uint32_t level) override;
    void SetMemberMap(std::uint32_t id, std::uint16_t map) override;
    void SetMemberPosition(std::uint32_t id, float x, float y) override;
    void SetMemberStatus(std::uint32_t id, const std::uint8_t* status) override;
    IIterator* CreateIterator() const override { return new Iterator(m_Members); }
    void ReleaseIterator(IIterator* iterator) const override { delete iterator; }
    void NotifyAll() override { m_Observers.NotifyAll(); }
    void Attach(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void Detach(Common::IObserver* observer) override { m_Observers.Remove(observer); }

    // Founding or joining: the members cleared, F, the role (leader when own equals leader), the
    // name, the item way and both ids.
    void Form(std::uint32_t own, std::uint32_t leader, std::uint32_t free, std::uint8_t way, const std::string& name);
    // No party: no members, F 6, state 0, no name, leader 0, own id 0xFFFFFFFF; the item way stays.
    void Reset();

private:
    IParty::PartyMemberInfo* Find(std::uint32_t id);
    void RefreshSameMap();

    Common::Observers m_Observers;
    std::vector<IParty::PartyMemberInfo> m_Members;
    std::uint32_t m_dwFree = IParty::kMaxMembers;
    std::uint32_t m_dwState = IParty::kNoParty;
    std::string m_strName = "NoName";
    std::uint32_t m_dwLeader = 0;
    std::uint32_t m_dwMine = 0xFFFFFFFF;
    std::uint8_t m_byWay = 0;
};

// The map list's name of the map, or the fallback for a map the list lacks.
std::string MapName(std::uint16_t map, const char* fallback);
// The name of the first member of the id, by a walk; "" when none or without data.
std::string MemberName(std::uint32_t id);

class UIHandler final : public IParty::IUIHandler, public Common::IObserver {
public:
    // What the user may ask in his current role.
    class IState {
    public:
        virtual ~IState() = default;
        virtual void Create(const std::string& /*name*/, std::uint8_t /*way*/) {}
        virtual void Leave() {}
        virtual void Expel(std::uint32_t /*id*/) {}
        virtual void Rename(const std::string& /*name*/) {}
        virtual void Delegate(std::uint32_t /*id*/) {}
        virtual void SetItemWay(std::uint8_t /*way*/) {}
        virtual void Disband() {}
        virtual void IncreaseCount() {}
        virtual void DecreaseCount() {}
    };

    // Needs the party data (asserted); registers the console words and observes the data.
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool IsShown() const override { return m_bShown; }
    void Show() override { ShowParty(); }
    void Hide() override { HideParty(); }
    // "show_party", "hide_party" and "party_invite"; false for every other message.
    bool OnMessage(Framework::System::IMessage* message) override;

    bool IsPartyMember(const std::string& name) const override;
    std::uint32_t GetMyID() const override;
    std::string GetMemberName(std::uint32_t id) const override { return MemberName(id); }
    std::uint32_t GetState() const override;
    std::string GetPartyName() const override;
    std::uint8_t GetItemWay() const override;
    std::uint32_t GetLeaderID() const override;
    std::uint32_t GetFilledCount() const override;
    IParty::IReference::IIterator* CreateIterator() const override;
    void ReleaseIterator(IParty::IReference::IIterator* iterator) const override;

    void Create(const std::string& name, std::uint8_t way) override;
    void Leave() override { m_pState->Leave(); }
    void Expel(std::uint32_t id) override { m_pState->Expel(id); }
    void Rename(const std::string& name) override;
    void Delegate(std::uint32_t id) override { m_pState->Delegate(id); }
    void SetItemWay(std::uint8_t way) override { m_pState->SetItemWay(way); }
    void Disband() override { m_pState->Disband(); }
    void IncreaseCount() override { m_pState->IncreaseCount(); }
    void DecreaseCount() override { m_pState->DecreaseCount(); }
    bool Invite(const std::string& invitee, const std::string& inviting, const std::string& party) override;

    // Rebuilds the request state, posts the window's show and marks it shown.
    void ShowParty();
    void HideParty();
    void ShowStatus() override;
    void HideStatus() override;

    // The data changed: a new request state, then the redraw.
    void Notify() override;

private:
    void RebuildState();

    std::unique_ptr<IState> m_pState;
    bool m_bShown = false;
    Common::ConsoleWords m_Words;
};

class NetHandler final : public IParty::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    bool OnMessage(Framework::System::IMessage* message) override;
};

namespace Command {

class Notify final : public IParty::ICommand {
public:
    Notify() { Register(this); }
    ~Notify() override { Unregister(); }
    Notify(const Notify&) = delete;
    Notify& operator=(const Notify&) = delete;

    void Execute() override;
};

} // namespace Command

} // namespace Framework::GameHandler::Party
