/*
 * Turns the user's party wishes into server requests and posts messages that show, hide or refresh
 * the party windows. Most wishes go through a state object chosen by the current role, and a wish
 * the role does not cover ends in an empty base method. Sending a request leaves the party data as
 * it is. When the data reports a change, Notify picks the matching state object and asks for a
 * redraw. The data must exist before the handler is constructed.
 */
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party/provider.h"
#include "module/gamehandler/request.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Party {

namespace {

namespace PM = Framework::GameHandler::Message::Party;

// The longest names the requests carry: a character name and a party name.
constexpr std::size_t kNameLimit = 24;
constexpr std::size_t kPartyNameLimit = 39;
// The texts of an invitation start here, behind their three length bytes.
constexpr std::uint32_t kInviteTextsAt = 20;

IParty::IReference* Data() { return IParty::IReference::ms_pInstance; }

// A request of the opcode whose total length is `length`.
Network::PacketBuffer* Begin(std::uint32_t opcode, std::uint32_t length) { return Request::Begin(opcode, length - Request::kPayloadAt); }

void SendId(std::uint32_t opcode, std::uint32_t id)
{
    Network::PacketBuffer* request = Begin(opcode, 20);
    Network::PutU32(*request, Request::kPayloadAt, id);
    Request::Send(request);
}

void SendByte(std::uint32_t opcode, std::uint8_t value)
{
    // The length is the same as for an id, though only the first payload byte is set here.
    Network::PacketBuffer* request = Begin(opcode, 20);
    request->bytes[Request::kPayloadAt] = value;
    Request::Send(request);
}

void SendLeave() { Request::Send(Begin(PARTYSETUPPACKETS::CQ_Leave, 16)); }

std::uint32_t MemberCount()
{
    if (Data() == nullptr)
        return 0;
    IParty::IReference::IIterator* walk = Data()->CreateIterator();
    const std::uint32_t count = walk->Count();
    // The iterator is allocated by the data and has to be handed back to it, even when only its
    // count is wanted.
    Data()->ReleaseIterator(walk);
    return count;
}

// Without party data no id counts as the user's own.
bool IsOwn(std::uint32_t id) { return Data() != nullptr && Data()->GetMyID() == id; }

class PreCreate final : public UIHandler::IState {
public:
    void Create(const std::string& name, std::uint8_t way) override
    {
        const std::string cut = Util::CutToCharacters(name, kPartyNameLimit);
        // The name starts at byte 20 and the length counts one byte beyond it: a name of 6 bytes
        // fills 20 to 25 and gives a length of 27.
        Network::PacketBuffer* request = Begin(PARTYSETUPPACKETS::CQ_Create, 21 + static_cast<std::uint32_t>(cut.size()));
        request->bytes[Request::kPayloadAt] = way;
        std::memcpy(request->bytes + 20, cut.data(), cut.size());
        Request::Send(request);
    }
};

class Leader final : public UIHandler::IState {
public:
    void Leave() override { SendLeave(); }
    void Expel(std::uint32_t id) override
    {
        // The leader's own id is dropped silently; leaving goes through Leave.
        if (!IsOwn(id))
            SendId(PARTYPACKETS::CQ_Expel, id);
    }
    void Rename(const std::string& name) override
    {
        const std::string cut = Util::CutToCharacters(name, kPartyNameLimit);
        // Unlike in Create, the length stays fixed however short the name is.
        Network::PacketBuffer* request = Begin(PARTYPACKETS::CQ_Rename, 56);
        std::memcpy(request->bytes + Request::kPayloadAt, cut.data(), cut.size());
        Request::Send(request);
    }
    void Delegate(std::uint32_t id) override
    {
        if (!IsOwn(id))
            SendId(PARTYPACKETS::CQ_Delegate, id);
    }
    void SetItemWay(std::uint8_t way) override { SendByte(PARTYSETUPPACKETS::CN_GETITEMWAY, way); }
    // Sends the same request as leaving; there is no separate opcode for it here.
    void Disband() override { Leave(); }
    void IncreaseCount() override
    {
        const std::uint32_t filled = Data() != nullptr ? Data()->GetFilledCount() : 0;
        // The members and the filled count together must stay below the maximum. With a maximum of
        // 6, 2 members and 3 filled make 5, so 4 is sent; with 3 and 3 nothing goes out.
        if (MemberCount() + filled < IParty::kMaxMembers)
            SendByte(PARTYPACKETS::CQ_FreeCount, static_cast<std::uint8_t>(filled + 1));
    }
    void DecreaseCount() override
    {
        const std::uint32_t filled = Data() != nullptr ? Data()->GetFilledCount() : 0;
        // The test for 0 comes first because subtracting 1 from an unsigned 0 would wrap and go
        // out as 255. With a full member list nothing is sent either.
        if (filled > 0 && MemberCount() != IParty::kMaxMembers)
            SendByte(PARTYPACKETS::CQ_FreeCount, static_cast<std::uint8_t>(filled - 1));
    }
};

// An ordinary member can only leave; the other wishes fall through to the empty base methods.
class Member final : public UIHandler::IState {
public:
    void Leave() override { SendLeave(); }
};

} // namespace

UIHandler::UIHandler()
    : m_Words({{"show_party", 0, ""}, {"hide_party", 0, ""}, {"party_invite", 1, "party_invite [name]"}})
{
    assert(IParty::IReference::ms_pInstance != nullptr && "IParty::IREFERENCE() != NULL");
    IParty::IUIHandler::Register(this);
    // The forwarding methods use m_pState without a check, so it has to hold an object from
    // construction on.
    m_pState = std::make_unique<PreCreate>();
    // Checked again because the assertion disappears in builds that define NDEBUG.
    if (Data() != nullptr)
        Data()->Attach(this);
}

UIHandler::~UIHandler()
{
    IParty::IUIHandler::Unregister();
    // Detaching keeps the data from notifying a destroyed object. If the data went first, there is
    // nothing left to detach from.
    if (Data() != nullptr)
        Data()->Detach(this);
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    if (command->word == "show_party")
        PostMessageToKernel(new PM::ShowUI());
    else if (command->word == "hide_party")
        PostMessageToKernel(new PM::HideUI());
    else if (command->args.size() == 1 && GetState() == IParty::kLeader) {
        // Only the leader gets this far, so the name found is that of the user's own entry. If the
        // list lacks that entry, no invitation is sent.
        const std::string leader = MemberName(GetLeaderID());
        if (!leader.empty())
            Invite(command->args[0], leader, GetPartyName());
    }
    // A recognised word counts as handled even when the invitation was not sent.
    return true;
}

bool UIHandler::IsPartyMember(const std::string& name) const { return Data() != nullptr && Data()->FindMember(name) != nullptr; }

// The fallback equals the own id that Reset leaves behind, so missing data looks the same as
// having no party.
std::uint32_t UIHandler::GetMyID() const { return Data() != nullptr ? Data()->GetMyID() : 0xFFFFFFFF; }

std::uint32_t UIHandler::GetState() const { return Data() != nullptr ? Data()->GetState() : IParty::kNoParty; }

std::string UIHandler::GetPartyName() const { return Data() != nullptr ? Data()->GetPartyName() : std::string(); }

std::uint8_t UIHandler::GetItemWay() const { return Data() != nullptr ? Data()->GetItemWay() : 0; }

std::uint32_t UIHandler::GetLeaderID() const { return Data() != nullptr ? Data()->GetLeaderID() : 0; }

std::uint32_t UIHandler::GetFilledCount() const { return Data() != nullptr ? Data()->GetFilledCount() : 0; }

// Returns null without party data, so callers need a check before walking.
IParty::IReference::IIterator* UIHandler::CreateIterator() const { return Data() != nullptr ? Data()->CreateIterator() : nullptr; }

void UIHandler::ReleaseIterator(IParty::IReference::IIterator* iterator) const
{
    if (Data() != nullptr)
        Data()->ReleaseIterator(iterator);
    else
        delete iterator;
}

void UIHandler::Create(const std::string& name, std::uint8_t way)
{
    // An empty name is dropped before the role is even asked.
    if (!name.empty())
        m_pState->Create(name, way);
}

void UIHandler::Rename(const std::string& name)
{
    if (!name.empty())
        m_pState->Rename(name);
}

bool UIHandler::Invite(const std::string& invitee, const std::string& inviting, const std::string& party)
{
    // Each text as its fixed field keeps it; an empty one would leave the lengths claiming texts
    // the request lacks, so nothing goes out.
    const std::string texts[] = {Util::CutToCharacters(invitee, kNameLimit), Util::CutToCharacters(inviting, kNameLimit),
                                 Util::CutToCharacters(party, kPartyNameLimit)};
    // Every text is checked and measured before Begin, so the early return never abandons a
    // request already started.
    std::uint32_t total = 0;
    for (const std::string& text : texts) {
        if (text.empty())
            return false;
        total += static_cast<std::uint32_t>(text.size());
    }
    Network::PacketBuffer* request = Begin(PARTYSETUPPACKETS::CQ_Invite, kInviteTextsAt + total);
    std::uint32_t at = kInviteTextsAt;
    // Texts of 4, 5 and 6 bytes are announced by those three lengths and start at 20, 24 and 29,
    // for a total length of 35. The limits of 24 and 39 let each length fit its byte.
    for (std::size_t i = 0; i < 3; ++i) {
        request->bytes[Request::kPayloadAt + i] = static_cast<std::uint8_t>(texts[i].size());
        std::memcpy(request->bytes + at, texts[i].data(), texts[i].size());
        at += static_cast<std::uint32_t>(texts[i].size());
    }
    Request::Send(request);
    return true;
}

void UIHandler::ShowParty()
{
    RebuildState();
    PostMessageToKernel(new PM::ShowUI());
    m_bShown = true;
}

void UIHandler::HideParty()
{
    PostMessageToKernel(new PM::HideUI());
    m_bShown = false;
}

void UIHandler::ShowStatus() { PostMessageToKernel(new PM::ShowStatus()); }

void UIHandler::HideStatus() { PostMessageToKernel(new PM::HideStatus()); }

void UIHandler::Notify()
{
    // Done before the refresh is posted, so the windows are redrawn with the new role's requests
    // already in place.
    RebuildState();
    PostMessageToKernel(new PM::RefreshAll());
}

// Replacing m_pState destroys the previous object, so a state method must not cause a notification
// while it is still running. The ones here only send requests.
void UIHandler::RebuildState()
{
    switch (GetState()) {
    case IParty::kNoParty:
        m_pState = std::make_unique<PreCreate>();
        break;
    case IParty::kLeader:
        m_pState = std::make_unique<Leader>();
        break;
    // Covers kMember and also any unexpected value, which thus gets the role that may only leave.
    default:
        m_pState = std::make_unique<Member>();
        break;
    }
}

namespace Command {

// Sends a request without any payload fields, and only while InParty holds.
void Notify::Execute()
{
    if (InParty())
        Request::Send(Begin(PARTYPACKETS::CN_Notify, 16));
}

} // namespace Command

} // namespace Framework::GameHandler::Party
