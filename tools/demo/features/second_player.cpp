/*
 * Acts a second player who stands near the start and answers the real player's packets. Enter
 * resets its state and, at the start, sends the packets that make it appear and sets a timer for
 * the greeting. Tick sends that greeting when it falls due and then moves the trade and the stall
 * along. Handle passes requests on by opcode to the party, trade, store and guild handlers, while
 * whispers and stat points are dealt with here.
 */
#include "tools/demo/features/second_player.h"

#include <cstring>
#include <utility>

#include "share/logicobject/article/ishape.h"
#include "share/packet/actionrecord.h"
#include "share/packet/catalogue.h"
#include "tools/demo/features/second_player_wire.h"
#include "tools/demo/record_part.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

// The entry's packets: the shape with the name at 60 in 25 bytes; the status with HP and MP; the
// entry itself with the action record at 20.
constexpr std::uint16_t kShapeLength = 60 + 25;
constexpr std::uint16_t kStatusLength = 44;
// From 20 on this leaves 28 bytes for the action record, so the stand record that SendEntry copies
// in must not be longer.
constexpr std::uint16_t kEnterLength = 48;

} // namespace

// Quotes kGuildWord, the same constant OnWhisper looks for, so the word the player is told is the
// one that works.
std::string SecondPlayer::Greeting(const std::string& player)
{
    return "Well met, " + player + "! Click me to trade or team up. Whisper me \"" + kGuildWord + "\" to found a guild.";
}

// Builds a new list at each call, so Enter restocks the stall with both wares whatever was sold
// before.
std::vector<SecondPlayer::Ware> SecondPlayer::StallWares()
{
    return {{0, 0, RecordPart::ItemOf(SampleData::kItemStone, 0x0300A001, 2), 150},
            {1, 0, RecordPart::ItemOf(SampleData::kItemPotion, 0x0300A002, 5), 60}};
}

// Each opcode listed here needs a route in Handle, which drops what it does not know without an
// answer.
std::vector<std::pair<std::uint32_t, std::uint16_t>> SecondPlayer::Requests() const
{
    return {
        {CHARACTERPACKETS::Whisper, 20},
        {CHARACTERPACKETS::CQ_StatPoint, 20},
        // Party.
        {0x05100001, 21}, {0x05100003, 20}, {0x05100005, 20}, {0x05100006, 16}, {0x05100009, 16}, {0x0510000c, 17},
        {0x05110000, 56}, {0x05110002, 17}, {0x05110003, 20}, {0x05110004, 20}, {0x05110006, 16}, {0x0511000c, 25},
        // Trade.
        {0x050e0000, 52}, {0x050e0002, 20}, {0x050e0005, 16}, {0x050e0006, 19}, {0x050e0008, 20}, {0x050e000c, 17},
        {0x050e000f, 20}, {0x050e0011, 19},
        // Personal stores.
        {0x051A0000, 20}, {0x051A0002, 16}, {0x051A0004, 41}, {0x051A0006, 16}, {0x051A0008, 24}, {0x051A000A, 19},
        {0x051A000C, 24}, {0x051A000E, 16},
        // Guild.
        {0x09000000, 49}, {0x09000005, 16}, {0x09020001, 41}, {0x09020004, 75}, {0x11010000, 24}, {0x11020005, 24},
        {0x11020007, 49}, {0x11030000, 304}, {0x11030003, 18}, {0x11030004, 49},
    };
}

void SecondPlayer::Handle(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    // The upper half of the opcode names the group: 0x050e0006 gives 0x050e and goes to OnTrade.
    // Whisper and stat point are compared whole further down.
    switch (opcode >> 16) {
    case 0x0510:
    case 0x0511: OnParty(world, request); return;
    case 0x050e: OnTrade(world, request); return;
    case 0x051A: OnStore(world, request); return;
    case 0x0900:
    case 0x0902:
    case 0x1101:
    case 0x1102:
    case 0x1103: OnGuild(world, request); return;
    default: break;
    }
    if (opcode == CHARACTERPACKETS::Whisper)
        OnWhisper(world, request);
    else if (opcode == CHARACTERPACKETS::CQ_StatPoint)
        OnStatPoint(world, request);
}

void SecondPlayer::Enter(World& world)
{
    // Each entry starts it afresh: the player's party, trade and its own stall are gone. The
    // player's guild stays, and the client hears of it again. The player's own store stays as it
    // is: a scene built anew does not close it on the client, and a player that left the world
    // has had its wares and income back already (Leave).
    SecondPlayer fresh;
    // Fields not carried over here fall back to their defaults, so a new field that must outlast
    // an entry needs its own line before the assignment.
    fresh.m_strGreeted = m_strGreeted;
    fresh.m_bOwnStoreOpen = m_bOwnStoreOpen;
    fresh.m_OwnWares = std::move(m_OwnWares);
    fresh.m_dwIncome = m_dwIncome;
    fresh.m_Purchase = m_Purchase;
    *this = std::move(fresh);
    // Set after the assignment, which would otherwise overwrite them.
    m_dwTonics = kOfferedTonics;
    m_Wares = StallWares();
    if (!world.player.guild.empty())
        SendGuildList(world);
    if (!world.AtStart())
        return;  // it stays near the start
    SendEntry(world);
    // A greeting still pending at the last entry was dropped with the old state; as m_strGreeted
    // changes only on sending, it is scheduled again here.
    if (m_strGreeted != world.player.name)
        m_Greet.at = world.now + kGreetAfter;
}

void SecondPlayer::Tick(World& world)
{
    if (m_Greet.Due(world.now)) {
        // Cleared so that the greeting goes out once and not at each later tick.
        m_Greet = {};
        m_strGreeted = world.player.name;
        Whisper(world, Greeting(world.player.name));
    }
    TickTrade(world);
    TickStore(world);
}

void SecondPlayer::SendEntry(World& world) const
{
    Network::PacketBuffer shape = Answer(SHAPEPACKETS::SN_Shape, kShapeLength, {kId});
    Framework::Article::ShapeRecord look;
    look.wWeapon[1] = SampleData::kItemSword;
    look.byClass = kClass;
    // The 32 bytes fill 20 to 51, clear of the class at 54 and the name at 60.
    std::memcpy(shape.bytes + 20, &look, 32);
    shape.bytes[54] = kClass;
    PutText(shape, 60, 25, kName);
    world.Send(shape);

    world.Send(Answer(POINTPACKETS::SN_Status, kStatusLength,
                      {kId, static_cast<std::uint32_t>(kHp), static_cast<std::uint32_t>(kMp), 0}));

    Network::PacketBuffer enter = Answer(PCPACKETS::SN_Enter, kEnterLength, {kId});
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 0);
    stand.SetPosition(CellPosition(kX, kY));
    std::memcpy(enter.bytes + 20, stand.byData, stand.GetLength());
    world.Send(enter);
}

void SecondPlayer::Whisper(World& world, const std::string& text) const
{
    world.Send(Texts(CHARACTERPACKETS::Whisper, {kName, world.player.name, text}));
}

void SecondPlayer::OnWhisper(World& world, const Network::PacketBuffer& request)
{
    std::vector<std::string> texts;
    // The texts are sender, target and message; the sender is not looked at, and replies go to
    // world.player.name.
    if (!ReadTexts(request, 3, texts) || texts[1].empty()) {
        world.Send(Answer(CHARACTERPACKETS::SN_ChatLine, 16));
        world.Say(request, "whisper that cannot be read: refused");
        return;
    }
    const std::string& target = texts[1];
    const std::string& text = texts[2];
    if (target != kName) {
        world.Send(Answer(CHARACTERPACKETS::SN_ChatLine, 16));
        world.Say(request, "whisper to " + Shown(target) + ": no such player");
        return;
    }
    // The word may stand anywhere in the message but must match in case; the guild offer then
    // takes the place of the plain reply.
    if (text.find(kGuildWord) != std::string::npos) {
        OfferGuild(world);
    } else {
        Whisper(world, "I hear you, " + world.player.name + ".");
    }
    world.Say(request, "whisper to " + Shown(target) + " of " + std::to_string(text.size()) + " bytes: answered");
}

void SecondPlayer::OnStatPoint(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t stat = Network::GetU32(request, 16);
    std::uint32_t result = 1;
    // Stats run from 0 to 3. Stat 4, or no points left, changes nothing and answers 1.
    if (stat < 4 && world.player.statPoints > 0) {
        --world.player.statPoints;
        ++world.player.stats[stat];
        // Runs after the raise so that it works from the new stat.
        world.Reckon();
        result = 0;
    }
    world.Send(Answer(CHARACTERPACKETS::SA_StatPoint, 20, {result}));
    world.Say(request, "stat point to stat " + std::to_string(stat) + ": " + Result(static_cast<std::int32_t>(result)));
}

} // namespace Demo
