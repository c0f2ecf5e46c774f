/*
 * Turns incoming party packets into changes of the shared party data, chat lines and window calls.
 * OnMessage hands a packet to the table near the end, which pairs an opcode with the handler to
 * run, and a handler runs only when the party data exists. Handlers that change the data finish
 * the change before NotifyAll, because the observers read the data while being notified. Creatures
 * leaving the view come as a message of their own and are dealt with before the table is
 * consulted.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/party/provider.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Party {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

constexpr std::uint32_t kPartyNameRoom = 39;
constexpr std::uint32_t kNameRoom = 24;

// The cast reaches the concrete class because Form and Reset belong to it. It yields null when no
// data is registered, which OnMessage checks before a handler runs.
Reference* PartyData() { return dynamic_cast<Reference*>(IParty::IReference::ms_pInstance); }
IParty::IUIHandler* Windows() { return IParty::IUIHandler::ms_pInstance; }

std::string PartyText(std::uint16_t code) { return Inven::Local::Text(70, code); }
void PartyLine(const std::string& text) { Inven::Local::ChatLine(IChat::kPartyLine, text); }
void SystemLine(const std::string& text) { Inven::Local::ChatLine(IChat::kSystemLine, text); }
std::string Escaped(const std::string& name) { return Framework::ModelCenter::Model2::Actor::Info::EscapeName(name); }

std::string OwnName()
{
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    const Framework::Creature::Info* info = pc != nullptr ? pc->GetInfo() : nullptr;
    // The length is bounded by the field, so a name that fills szName without a terminator is
    // still read only to its end.
    return info != nullptr ? std::string(info->szName, ::strnlen(info->szName, sizeof info->szName)) : std::string();
}

void ShowStatus()
{
    if (Windows() != nullptr)
        Windows()->ShowStatus();
}

// Leaving the party: the state window closes and the data is reset.
void LeaveParty(Reference& party)
{
    if (Windows() != nullptr)
        Windows()->HideStatus();
    // The reset comes before the notification, so observers already find kNoParty and the window
    // logic goes back to the requests of a user without a party.
    party.Reset();
    party.NotifyAll();
}

void OnCreate(Reference& party, const PacketView& view)
{
    // A result other than 0 changes nothing and opens no window.
    if (view.U8(16) != 0)
        return;
    // When a party already exists its data is kept and only the status window is shown again.
    if (party.GetState() == IParty::kNoParty) {
        const std::uint32_t id = view.U32(20);
        // The founder's id is passed as both own and leader id, which makes Form choose the leader
        // role. The member list starts empty here; entries are added by OnMember.
        party.Form(id, id, IParty::kMaxMembers - 1, view.U8(24), view.Text(28, kPartyNameRoom));
        party.NotifyAll();
    }
    ShowStatus();
}

void OnJoin(Reference& party, const PacketView& view)
{
    if (party.GetState() == IParty::kNoParty) {
        // The own id lies behind the leader id in the packet, but Form takes it first. Swapped,
        // the role would come out the same while later comparisons with GetMyID would go wrong.
        party.Form(view.U32(24), view.U32(20), view.U8(16), view.U8(28), view.Text(32, kPartyNameRoom));
        party.NotifyAll();
    }
    if (Windows() != nullptr)
        Windows()->Show();
    ShowStatus();
}

void OnFail(Reference&, const PacketView& view)
{
    const std::uint8_t code = view.U8(16);
    // Codes 1 to 4 select texts 5 to 8, so code 3 shows text 7. Other codes are passed over
    // silently.
    if (code >= 1 && code <= 4)
        SystemLine(PartyText(static_cast<std::uint16_t>(4 + code)));
}

void OnAnswer(Reference&, const PacketView& view)
{
    const std::uint8_t answer = view.U8(16);
    if (answer > 1)
        return;
    // The packet states the length of the name, and it is capped at kNameRoom: a stated 30 reads
    // 24 bytes, a stated 10 reads 10.
    const std::uint32_t length = std::min<std::uint32_t>(view.U8(17), kNameRoom);
    SystemLine(Escaped(view.Text(20, length)) + PartyText(answer == 0 ? 9 : 10));
}

void OnLeave(Reference& party, const PacketView& view)
{
    // The state check makes a repeated confirmation harmless, for example after OnOut has already
    // reset the data.
    if (view.U8(16) == 0 && party.GetState() != IParty::kNoParty)
        LeaveParty(party);
}

void OnMember(Reference& party, const PacketView& view)
{
    if (party.GetState() == IParty::kNoParty)
        return;
    IParty::PartyMemberInfo member;
    member.dwId = view.U32(16);
    member.strMapName = MapName(view.U16(20), "Invalid Map");
    member.strName = view.Text(28, kNameRoom);
    member.dwClass = view.U8(53);
    // Hit points arrive as a percentage and are kept as a fraction: 75 becomes 0.75.
    member.fHP = static_cast<float>(view.U8(54)) * 0.01f;
    member.dwLevel = view.U16(56);
    // Only a starting value. AddMember recomputes the flag for the whole list once the entry is
    // stored.
    member.bySameMap = 1;
    if (const std::uint8_t* status = view.Bytes(58, IParty::kStatusIcons))
        std::memcpy(member.byStatus, status, IParty::kStatusIcons);
    party.AddMember(member);
    party.NotifyAll();
    // The user's own entry joins the list like the others but is not announced in the chat.
    if (member.dwId != party.GetMyID())
        PartyLine(Escaped(member.strName) + PartyText(11));
}

void OnItemWay(Reference& party, const PacketView& view)
{
    const std::uint8_t way = view.U8(16);
    party.SetItemWay(way);
    party.NotifyAll();
    if (way > 3) {
        Util::FormatDebug("=========[CN_GETITEMWAY Packet] ResultValue Error!!!");
        return;
    }
    // Ways 0 to 3 select texts 16 to 19, framed by texts 15 and 20. Way 2 therefore shows 15, 18
    // and 20 in a row.
    PartyLine(PartyText(15) + PartyText(static_cast<std::uint16_t>(16 + way)) + PartyText(20));
}

void OnRename(Reference& party, const PacketView& view)
{
    const std::string name = view.Text(16, kPartyNameRoom);
    party.SetPartyName(name);
    party.NotifyAll();
    // The data keeps the name as received; escaping is applied only to the copy that goes into the
    // chat line.
    PartyLine(Util::FormatWithText(PartyText(4), Escaped(name)));
}

void OnFreeCount(Reference& party, const PacketView& view)
{
    party.SetFreeCount(view.U8(16));
    party.NotifyAll();
}

void OnOut(Reference& party, const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    // Being put out oneself ends the whole party for this client, so the data is reset instead of
    // one entry being removed.
    if (id == party.GetMyID()) {
        if (party.GetState() != IParty::kNoParty)
            LeaveParty(party);
        return;
    }
    // The line must be built before the removal, since MemberName searches the member list and
    // would return an empty name afterwards.
    PartyLine(Escaped(MemberName(id)) + PartyText(2));
    party.RemoveMember(id);
    party.NotifyAll();
}

void OnLeader(Reference& party, const PacketView& view)
{
    const std::uint32_t id = view.U32(16);
    // The role follows from comparing ids: kLeader when the new leader is the user, otherwise
    // kMember. Observers are told only after the leader id is set too, so they see both values
    // agree.
    party.SetLeaderState(id == party.GetMyID());
    PartyLine(Escaped(MemberName(id)) + PartyText(3));
    party.SetLeaderID(id);
    party.NotifyAll();
}

void OnMemberHP(Reference& party, const PacketView& view)
{
    party.SetMemberHP(view.U32(16), static_cast<float>(view.U8(20)) * 0.01f);
    party.NotifyAll();
}

void OnMemberLevel(Reference& party, const PacketView& view)
{
    party.SetMemberLevel(view.U32(16), view.U16(20));
    party.NotifyAll();
}

void OnMemberStatus(Reference& party, const PacketView& view)
{
    // SetMemberStatus ignores a null pointer, so the result of Bytes can be passed on without a
    // check.
    party.SetMemberStatus(view.U32(16), view.Bytes(20, IParty::kStatusIcons));
    party.NotifyAll();
}

// The wire coordinates are world values × 128; the member's position is kept in world units,
// the units of the player's own position on the maps.
void OnMemberPosition(Reference& party, const PacketView& view)
{
    party.SetMemberPosition(view.U32(16), Packet::DecodeCoordinate(view.U16(20)), Packet::DecodeCoordinate(view.U16(22)));
    party.NotifyAll();
}

void OnMemberMap(Reference& party, const PacketView& view)
{
    party.SetMemberMap(view.U32(16), view.U16(20));
    party.NotifyAll();
}

void OnItemGet(Reference&, const PacketView& view)
{
    const std::string name = MemberName(view.U32(20));
    if (name.empty() || Inven::Local::Player() == nullptr)
        return;
    const std::uint8_t kind = view.U8(16);
    // The packet names the taker by id, while ownership is decided by comparing the member's name
    // with the player's own.
    const bool own = name == OwnName();
    if (kind == 0) {
        const std::uint16_t code = view.U16(24);
        // Another member's item is announced only when the code is not 0 and has a row. The user's
        // own pickup of kind 0 leaves the row null and prints nothing here.
        const Framework::Article::Item::STOCK* row = code != 0 && !own ? Operation::Player::ItemRow(code) : nullptr;
        if (row != nullptr)
            PartyLine(PartyText(13) + Escaped(name) + PartyText(14) + row->strName.c_str() + Inven::Local::Text(110, 6));
    } else if (kind == 1 && own) {
        PartyLine(Inven::Local::Text(110, 10));
    }
}

// The opcode, the byte after the last field read, and the handling.
struct Handling {
    std::uint32_t opcode;
    // Counts the fixed fields only, not a text that follows them. For SA_Create the last one is
    // the byte at 24, giving 25, although the name is read from 28. A handler that reads a further
    // fixed field needs a larger end here.
    std::uint32_t end;
    void (*run)(Reference&, const PacketView&);
};
constexpr Handling kHandlings[] = {
    {PARTYSETUPPACKETS::SA_Create, 25, OnCreate},
    {PARTYSETUPPACKETS::SN_Fail, 17, OnFail},
    {PARTYSETUPPACKETS::SN_Answer, 18, OnAnswer},
    {PARTYSETUPPACKETS::SN_Join, 29, OnJoin},
    {PARTYSETUPPACKETS::SA_Leave, 17, OnLeave},
    {PARTYSETUPPACKETS::SN_Member, 66, OnMember},
    {PARTYSETUPPACKETS::CN_GETITEMWAY, 17, OnItemWay},
    {PARTYPACKETS::SN_Rename, 16, OnRename},
    {PARTYPACKETS::SN_FreeCount, 17, OnFreeCount},
    {PARTYPACKETS::SN_Out, 20, OnOut},
    {PARTYPACKETS::SN_Leader, 20, OnLeader},
    {PARTYPACKETS::SN_MemberHP, 21, OnMemberHP},
    {PARTYPACKETS::SN_MemberLevel, 22, OnMemberLevel},
    {PARTYPACKETS::SN_MemberStatus, 28, OnMemberStatus},
    {PARTYPACKETS::SN_MemberPosition, 24, OnMemberPosition},
    {PARTYPACKETS::SN_MemberMap, 22, OnMemberMap},
    {PARTYPACKETS::SN_ItemGet, 26, OnItemGet},
};

// A creature left the view: taken, with its line, only for a party member.
bool OnCreatureLeave(Reference& party, std::uint32_t id)
{
    // Fetched before RemoveMember, which would leave nothing to look up for the chat line.
    const std::string name = MemberName(id);
    IParty::IReference::IIterator* walk = party.CreateIterator();
    bool member = false;
    for (std::uint32_t i = 0; i < walk->Count() && !member; ++i, walk->Next())
        member = walk->Current() != nullptr && walk->Current()->dwId == id;
    // Released before the early return, so both outcomes free the iterator.
    party.ReleaseIterator(walk);
    if (!member)
        return false;
    PartyLine(Escaped(name) + PartyText(1));
    party.RemoveMember(id);
    party.NotifyAll();
    return true;
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    Reference* party = PartyData();
    // The type check is what makes the static_cast valid. This message is answered here in full
    // and does not reach the packet table.
    if (message->GetType() == CCreatureLeaveMsg::kType)
        return party != nullptr && OnCreatureLeave(*party, static_cast<const CCreatureLeaveMsg*>(message)->m_dwActor);
    return Common::TakePacket(kHandlings, message, [party](const Handling& handling, const PacketView& view) {
        // Without party data, or with a view that tests false, the handler is not run.
        if (view && party != nullptr)
            handling.run(*party, view);
    });
}

} // namespace Framework::GameHandler::Party
