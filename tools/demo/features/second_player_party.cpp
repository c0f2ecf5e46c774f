// The second player in the player's party: it joins when the player invites it, and the party's
// leader may rename the party, set its item rule and free places, hand the lead over or expel it.

#include <algorithm>

#include "tools/demo/features/second_player.h"
#include "tools/demo/features/second_player_wire.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {
namespace PartyWire {

// The party's places; the requests and notices of the party.
constexpr std::uint8_t kPlaces = 6;
constexpr std::uint32_t kCreate = 0x05100001, kCreated = 0x05100002, kInvite = 0x05100003, kFail = 0x05100004;
constexpr std::uint32_t kRefusal = 0x05100005, kAcceptance = 0x05100006, kJoin = 0x05100007, kLeave = 0x05100009;
constexpr std::uint32_t kLeft = 0x0510000a, kMember = 0x0510000b, kItemWay = 0x0510000c;
constexpr std::uint32_t kRename = 0x05110000, kFreeCount = 0x05110002, kExpel = 0x05110003, kDelegate = 0x05110004;
constexpr std::uint32_t kNotify = 0x05110006, kChat = 0x0511000c;
// The party's name field (39 characters and the terminator).
constexpr std::size_t kPartyNameField = 40;
// The party name a client sends before its party has one.
constexpr const char* kUnnamed = "NoName";
// The invitation's refusals: no such player near, already in a party, the party is full, only
// the leader may invite.
constexpr std::uint8_t kNoSuchPlayer = 1, kInAParty = 2, kFull = 3, kNotLeader = 4;
// The member notice's length.
constexpr std::uint16_t kMemberLength = 66;

// A text of a field from `at` to the packet's length or the field's end, whichever comes first.
std::string BoundedField(const Network::PacketBuffer& packet, std::size_t at, std::size_t field)
{
    const std::size_t length = Network::PacketHeader::GetLength(packet);
    return length > at ? Field(packet, at, std::min(field, length - at)) : std::string();
}

Network::PacketBuffer Named(std::uint32_t opcode, std::size_t at, const std::string& name)
{
    Network::PacketBuffer packet = Answer(opcode, static_cast<std::uint16_t>(at + name.size() + 1));
    PutText(packet, at, name.size() + 1, name);
    return packet;
}

} // namespace PartyWire
} // namespace

void SecondPlayer::SendMember(World& world, std::uint32_t id) const
{
    const bool own = id == world.player.id;
    Network::PacketBuffer member = Answer(PartyWire::kMember, PartyWire::kMemberLength, {id});
    Network::PutU16(member, 20, SampleData::kStartMap);
    PutText(member, 28, 25, own ? world.player.name : kName);
    member.bytes[53] = own ? world.player.classId : kClass;
    const std::int32_t most = std::max(world.player.maxHp, 1);
    member.bytes[54] = static_cast<std::uint8_t>(own ? std::clamp(world.player.hp * 100 / most, 0, 100) : 100);
    Network::PutU16(member, 56, own ? world.player.level : kLevel);
    world.Send(member);
}

void SecondPlayer::LeaveParty()
{
    m_bInParty = false;
    m_bMember = false;
    m_dwLeader = 0;
    m_byFree = PartyWire::kPlaces;
    m_strParty.clear();
}

void SecondPlayer::PartyInvite(World& world, const Network::PacketBuffer& request)
{
    // The two names must be there; the party's name is empty (or the client's placeholder) when the
    // inviting player leads no party yet.
    std::vector<std::string> texts;
    const bool read = ReadTexts(request, 3, texts) && !texts[0].empty() && !texts[1].empty();
    std::uint8_t refusal = 0;
    if (!read || texts[0] != kName)
        refusal = PartyWire::kNoSuchPlayer;
    else if (m_bMember)
        refusal = PartyWire::kInAParty;
    else if (m_bInParty && m_dwLeader != world.player.id)
        refusal = PartyWire::kNotLeader;
    else if (m_bInParty && m_byFree == 0)
        refusal = PartyWire::kFull;
    if (refusal != 0) {
        world.Send(Answer(PartyWire::kFail, 20, {refusal}));
        world.Say(request, std::string("party invitation") + (read ? " of " + Shown(texts[0]) : std::string(" that cannot be read")) +
                               ": refused (" + std::to_string(refusal) + ")");
        return;
    }
    // It accepts at once; a player in no party founds one under the invitation's name, or, when the
    // invitation names none (the client's placeholder of a party never named), after its leader.
    const bool founded = !m_bInParty;
    if (founded) {
        m_bInParty = true;
        m_dwLeader = world.player.id;
        m_strParty = texts[2].empty() || texts[2] == PartyWire::kUnnamed ? world.player.name + "'s Party" : texts[2];
        m_byFree = PartyWire::kPlaces - 1;
    }
    m_bMember = true;
    m_byFree = static_cast<std::uint8_t>(std::min<int>(m_byFree, PartyWire::kPlaces - 2));
    Network::PacketBuffer join = PartyWire::Named(PartyWire::kJoin, 32, m_strParty);
    join.bytes[16] = m_byFree;
    Network::PutU32(join, 20, m_dwLeader);
    Network::PutU32(join, 24, world.player.id);
    join.bytes[28] = m_byItemWay;
    world.Send(join);
    if (founded)
        SendMember(world, world.player.id);
    SendMember(world, kId);
    world.Say(request, "party invitation of " + Shown(texts[0]) + " to " + Shown(m_strParty) + ": joined");
}

void SecondPlayer::OnParty(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    const bool leader = m_bInParty && m_dwLeader == world.player.id;
    switch (opcode) {
    case PartyWire::kCreate: {
        const std::string name = PartyWire::BoundedField(request, 20, PartyWire::kPartyNameField);
        const bool made = !m_bInParty && !name.empty();
        Network::PacketBuffer answer = PartyWire::Named(PartyWire::kCreated, 28, made ? name : std::string());
        answer.bytes[16] = made ? 0 : 1;
        if (made) {
            m_bInParty = true;
            m_dwLeader = world.player.id;
            m_strParty = name;
            m_byItemWay = request.bytes[16];
            m_byFree = PartyWire::kPlaces - 1;
            Network::PutU32(answer, 20, world.player.id);
            answer.bytes[24] = m_byItemWay;
        }
        world.Send(answer);
        if (made)
            SendMember(world, world.player.id);
        world.Say(request, "party founding of " + Shown(name) + ": " + Result(made ? 0 : 1));
        return;
    }
    case PartyWire::kInvite: PartyInvite(world, request); return;
    case PartyWire::kRefusal:
    case PartyWire::kAcceptance: world.Say(request, "answer to no party invitation: ignored"); return;
    case PartyWire::kLeave:
        world.Send(Answer(PartyWire::kLeft, 20, {m_bInParty ? 0u : 1u}));
        world.Say(request, std::string("leaving the party: ") + Result(m_bInParty ? 0 : 1));
        LeaveParty();
        return;
    case PartyWire::kItemWay: {
        const std::uint8_t way = request.bytes[16];
        const bool set = leader && way <= 3;
        if (set) {
            m_byItemWay = way;
            world.Send(Answer(PartyWire::kItemWay, 20, {way}));
        }
        world.Say(request, "party item rule " + std::to_string(way) + ": " + Result(set ? 0 : 1));
        return;
    }
    case PartyWire::kRename: {
        const std::string name = Field(request, 16, PartyWire::kPartyNameField);
        const bool set = leader && !name.empty();
        if (set) {
            m_strParty = name;
            world.Send(PartyWire::Named(PartyWire::kRename, 16, name));
        }
        world.Say(request, "party name " + Shown(name) + ": " + Result(set ? 0 : 1));
        return;
    }
    case PartyWire::kFreeCount: {
        const std::uint8_t filled = request.bytes[16];
        const int members = m_bMember ? 2 : 1;
        const bool set = leader && filled >= members && filled <= PartyWire::kPlaces;
        if (set) {
            m_byFree = static_cast<std::uint8_t>(PartyWire::kPlaces - filled);
            world.Send(Answer(PartyWire::kFreeCount, 20, {m_byFree}));
        }
        world.Say(request, "party places filled " + std::to_string(filled) + ": " + Result(set ? 0 : 1));
        return;
    }
    case PartyWire::kExpel:
    case PartyWire::kDelegate: {
        const std::uint32_t id = Network::GetU32(request, 16);
        const bool done = leader && m_bMember && id == kId;
        if (done && opcode == PartyWire::kExpel) {
            m_bMember = false;
            world.Send(Answer(PartyWire::kExpel, 20, {kId}));
        } else if (done) {
            m_dwLeader = kId;
            world.Send(Answer(PartyWire::kDelegate, 20, {kId}));
        }
        world.Say(request, std::string(opcode == PartyWire::kExpel ? "expelling " : "handing the lead to ") + Hex(id) + ": " +
                               Result(done ? 0 : 1));
        return;
    }
    case PartyWire::kNotify: world.Say(request, std::string("party keep-alive: ") + (m_bInParty ? "noted" : "in no party, ignored")); return;
    case PartyWire::kChat: {
        const std::uint16_t size = Network::GetU16(request, 20);
        const bool read = size >= 1 && size <= 255 && 24u + size <= Network::PacketHeader::GetLength(request);
        if (m_bInParty && read) {
            Network::PacketBuffer line = request;
            Network::PutU32(line, 16, world.player.id);
            line.bytes[24 + size - 1] = 0;
            world.Send(line);
        }
        world.Say(request, "party chat line of " + std::to_string(size) + " bytes: " +
                               (!read ? "cannot be read, ignored" : m_bInParty ? "echoed" : "in no party, ignored"));
        return;
    }
    default: world.Say(request, "not answered"); return;
    }
}

} // namespace Demo
