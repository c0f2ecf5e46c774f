// The second player's trade with the player: it consents to the player's request a moment later,
// offers tonics and money at once, agrees as soon as the player agrees and settles a moment after,
// unless either offer changed meanwhile. The client moves the items and the money of a settled
// trade itself; the server keeps the player's money in step without telling it again.

#include <algorithm>
#include <limits>

#include "tools/demo/features/second_player.h"
#include "tools/demo/record_part.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {
namespace TradeWire {

constexpr std::uint32_t kRequest = 0x050e0000, kRequested = 0x050e0001, kAnswer = 0x050e0002, kEnd = 0x050e0003;
constexpr std::uint32_t kOpen = 0x050e0004, kCancel = 0x050e0005, kRemove = 0x050e0006, kRemoved = 0x050e0007;
constexpr std::uint32_t kMoney = 0x050e0008, kMoneyAnswer = 0x050e0009, kPartnerItem = 0x050e000a;
constexpr std::uint32_t kPartnerMoney = 0x050e000b, kOk = 0x050e000c, kOkAnswer = 0x050e000d, kPartnerOk = 0x050e000e;
constexpr std::uint32_t kPickSuit = 0x050e000f, kPickedSuit = 0x050e0010, kPickBag = 0x050e0011, kPickedBag = 0x050e0012;
// The ends of a trade: settled, cancelled.
constexpr std::uint32_t kSettled = 0, kCancelled = 2;
// The request's refusals: a trade is under way already, no such player.
constexpr std::uint32_t kBusy = 1, kNoSuchPlayer = 2;
// The bag's pages and cells, the active equipment places.
constexpr std::uint8_t kPages = 2, kColumns = 10, kRows = 5;
constexpr std::uint32_t kSuitPlaces = 13;
// The serial number of the tonics it offers.
constexpr std::uint32_t kTonicSerial = 0x0300A100;

} // namespace TradeWire
} // namespace

void SecondPlayer::OpenTrade(World& world)
{
    m_bTradeAsked = false;
    m_bTrading = true;
    m_dwPlayerMoney = 0;
    m_dwPlayerItems = 0;
    m_bPlayerOk = false;
    m_bOwnOk = false;
    world.Send(Answer(TradeWire::kOpen, 24, {world.player.id, kId}));
    Network::PacketBuffer item = Answer(TradeWire::kPartnerItem, 60, {1});
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    RecordPart::ItemOf(SampleData::kItemPotion, TradeWire::kTonicSerial, kOfferedTonics).WriteRaw(raw);
    std::copy(std::begin(raw), std::end(raw), item.bytes + 20);
    world.Send(item);
    world.Send(Answer(TradeWire::kPartnerMoney, 20, {kOfferedMoney}));
}

void SecondPlayer::EndTrade(World& world, std::uint32_t outcome)
{
    if (outcome == TradeWire::kSettled) {
        const std::uint32_t given = std::min(m_dwPlayerMoney, world.player.money);
        const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - (world.player.money - given);
        world.player.money = world.player.money - given + std::min(kOfferedMoney, room);
        m_dwMoney = m_dwMoney - kOfferedMoney + given;
        m_dwTonics -= std::min<std::uint32_t>(m_dwTonics, kOfferedTonics);
    }
    world.Send(Answer(TradeWire::kEnd, 20, {outcome}));
    m_bTrading = false;
    m_bTradeAsked = false;
    m_TradeConsent = {};
    m_Settle = {};
    if (!m_bStallOpen)
        m_Stall.at = world.now + kStallAfter;
}

void SecondPlayer::ResetAgreement()
{
    m_bPlayerOk = false;
    m_bOwnOk = false;
    m_Settle = {};
}

void SecondPlayer::TickTrade(World& world)
{
    if (m_TradeConsent.Due(world.now)) {
        m_TradeConsent = {};
        OpenTrade(world);
    }
    if (m_Settle.Due(world.now)) {
        m_Settle = {};
        EndTrade(world, TradeWire::kSettled);
    }
}

void SecondPlayer::OnTrade(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    switch (opcode) {
    case TradeWire::kRequest: {
        const std::uint32_t partner = Network::GetU32(request, 20);
        const std::uint32_t result = m_bTrading || m_bTradeAsked ? TradeWire::kBusy : partner != kId ? TradeWire::kNoSuchPlayer : 0;
        world.Send(Answer(TradeWire::kRequested, 20, {result}));
        if (result == 0) {
            m_bTradeAsked = true;
            m_TradeConsent.at = world.now + kTradeConsentAfter;
        }
        world.Say(request, "trade request to " + Hex(partner) + ": " + Result(static_cast<std::int32_t>(result)));
        return;
    }
    case TradeWire::kAnswer: {
        const bool withdrawn = m_bTradeAsked && Network::GetU32(request, 16) == 1;
        if (withdrawn) {
            m_bTradeAsked = false;
            m_TradeConsent = {};
        }
        world.Say(request, withdrawn ? "trade request withdrawn" : "answer to no trade invitation: ignored");
        return;
    }
    case TradeWire::kCancel:
        if (m_bTrading) {
            EndTrade(world, TradeWire::kCancelled);
            world.Say(request, "trade cancelled");
        } else {
            const bool asked = m_bTradeAsked;
            m_bTradeAsked = false;
            m_TradeConsent = {};
            world.Say(request, asked ? "trade request withdrawn" : "cancel of no trade: ignored");
        }
        return;
    case TradeWire::kPickBag:
    case TradeWire::kPickSuit: {
        const bool bag = opcode == TradeWire::kPickBag;
        const bool place = bag ? request.bytes[16] < TradeWire::kPages && request.bytes[17] < TradeWire::kColumns && request.bytes[18] < TradeWire::kRows
                               : Network::GetU32(request, 16) < TradeWire::kSuitPlaces;
        const bool taken = m_bTrading && place;
        if (taken) {
            ++m_dwPlayerItems;
            ResetAgreement();
        }
        world.Send(Answer(bag ? TradeWire::kPickedBag : TradeWire::kPickedSuit, 20, {taken ? 0u : 1u}));
        world.Say(request, std::string(bag ? "bag item" : "worn item") + " offered in trade: " + Result(taken ? 0 : 1));
        return;
    }
    case TradeWire::kRemove: {
        const bool taken = m_bTrading && m_dwPlayerItems > 0;
        if (taken) {
            --m_dwPlayerItems;
            ResetAgreement();
        }
        world.Send(Answer(TradeWire::kRemoved, 20, {taken ? 0u : 1u}));
        world.Say(request, std::string("item taken back from trade: ") + Result(taken ? 0 : 1));
        return;
    }
    case TradeWire::kMoney: {
        const std::uint32_t amount = Network::GetU32(request, 16);
        const bool taken = m_bTrading && amount <= world.player.money;
        if (taken) {
            m_dwPlayerMoney = amount;
            ResetAgreement();
        }
        world.Send(Answer(TradeWire::kMoneyAnswer, 28, {taken ? 0u : 1u, m_dwPlayerMoney, world.player.money - m_dwPlayerMoney}));
        world.Say(request, "money offered in trade " + std::to_string(amount) + ": " + Result(taken ? 0 : 1));
        return;
    }
    case TradeWire::kOk:
        world.Send(Answer(TradeWire::kOkAnswer, 20, {m_bTrading ? 0u : 1u}));
        if (m_bTrading) {
            m_bPlayerOk = true;
            m_bOwnOk = true;
            world.Send(Answer(TradeWire::kPartnerOk, 20, {0}));
            m_Settle.at = world.now + kSettleAfter;
        }
        world.Say(request, std::string("trade agreed: ") + Result(m_bTrading ? 0 : 1));
        return;
    default: world.Say(request, "not answered"); return;
    }
}

} // namespace Demo
