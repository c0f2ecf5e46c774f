// The second player's trade with the player: it consents to the player's request a moment later,
// offers tonics and money at once, agrees as soon as the player agrees and settles a moment after,
// unless either offer changed meanwhile. The client moves the items and the money of a settled
// trade itself; the server keeps the player's items and money in step without telling it again:
// the player's offer leaves the bag and the equipment, and the tonics come in where the client
// lays them.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "tools/demo/features/npc.h"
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
// The trade window: one page of 10 x 5 cells, where the client lays each offered item at the
// first free place.
constexpr ItemGrid kGrid{1, kColumns, kRows, 50};
// The type of the items that are never traded.
constexpr std::uint32_t kUntradable = 4;

Framework::Article::ItemRecord Tonics()
{
    return RecordPart::ItemOf(SampleData::kItemPotion, kTonicSerial, SecondPlayer::kOfferedTonics);
}

// Whether the two records are of one item: the same row and serial number (a stack used from
// meanwhile is still the one offered).
bool SameItem(const Framework::Article::ItemRecord& one, const Framework::Article::ItemRecord& other)
{
    return one.wIndex == other.wIndex && one.dwSerialNumber == other.dwSerialNumber;
}

// Takes the offered item out of the player's: from where it was offered, or, moved since (a
// weapon set swapped), from where it lies now; nothing when it is gone (used up).
void TakeAway(World& world, bool worn, std::uint8_t from, const Framework::Article::ItemRecord& item)
{
    if (worn && from < World::kWornPlaces && world.worn[from] && SameItem(*world.worn[from], item)) {
        world.worn[from].reset();
        return;
    }
    if (const auto found = world.bag.find(from); !worn && found != world.bag.end() && SameItem(found->second, item)) {
        world.bag.erase(found);
        return;
    }
    for (std::optional<Framework::Article::ItemRecord>& held : world.worn) {
        if (held && SameItem(*held, item)) {
            held.reset();
            return;
        }
    }
    const auto lying = std::find_if(world.bag.begin(), world.bag.end(), [&item](const auto& entry) { return SameItem(entry.second, item); });
    if (lying != world.bag.end())
        world.bag.erase(lying);
}

} // namespace TradeWire
} // namespace

void SecondPlayer::OpenTrade(World& world)
{
    m_bTradeAsked = false;
    m_bTrading = true;
    m_dwPlayerMoney = 0;
    m_Offered.clear();
    m_bPlayerOk = false;
    m_bOwnOk = false;
    world.Send(Answer(TradeWire::kOpen, 24, {world.player.id, kId}));
    Network::PacketBuffer item = Answer(TradeWire::kPartnerItem, 60, {1});
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    TradeWire::Tonics().WriteRaw(raw);
    std::copy(std::begin(raw), std::end(raw), item.bytes + 20);
    world.Send(item);
    world.Send(Answer(TradeWire::kPartnerMoney, 20, {kOfferedMoney}));
}

void SecondPlayer::Settle(World& world)
{
    // The player's offer leaves where it lies; then its own offer comes in, each item where the
    // client lays it. The client moves the money only when every item found a place.
    for (const auto& [at, offered] : m_Offered)
        TradeWire::TakeAway(world, offered.worn, offered.from, offered.item);
    if (!world.receive || !world.receive(TradeWire::Tonics()))
        return;
    const std::int64_t money = std::int64_t{world.player.money} + kOfferedMoney - m_dwPlayerMoney;
    world.player.money = static_cast<std::uint32_t>(std::clamp<std::int64_t>(money, 0, World::kMostMoney));
    m_dwMoney = m_dwMoney - kOfferedMoney + m_dwPlayerMoney;
    m_dwTonics -= std::min<std::uint32_t>(m_dwTonics, kOfferedTonics);
}

void SecondPlayer::EndTrade(World& world, std::uint32_t outcome)
{
    if (outcome == TradeWire::kSettled)
        Settle(world);
    world.Send(Answer(TradeWire::kEnd, 20, {outcome}));
    m_Offered.clear();
    m_bTrading = false;
    m_bTradeAsked = false;
    m_TradeConsent = {};
    m_Settle = {};
    if (!m_bStallOpen)
        m_Stall.at = world.now + kStallAfter;
}

bool SecondPlayer::Offer(bool worn, std::uint8_t from, const Framework::Article::ItemRecord& item)
{
    // As the client lays it into its trade window: an item of the set that may be traded, not
    // offered already, at the window's first free place.
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    if (kind == nullptr || static_cast<std::uint32_t>(kind->kind << 8 | kind->sub) == TradeWire::kUntradable)
        return false;
    ItemGrid::Items window;
    for (const auto& [at, offered] : m_Offered) {
        if (offered.worn == worn && offered.from == from && TradeWire::SameItem(offered.item, item))
            return false;
        window[at] = offered.item;
    }
    const std::optional<std::uint8_t> free = TradeWire::kGrid.FirstFree(window, item.wIndex);
    if (free)
        m_Offered[*free] = {worn, from, item};
    return free.has_value();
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
        // The item at the bag's cell or the active equipment place.
        const bool bag = opcode == TradeWire::kPickBag;
        const ItemGrid::Cell cell{request.bytes[16], request.bytes[17], request.bytes[18]};
        const std::uint32_t worn = Network::GetU32(request, 16);
        std::optional<std::uint8_t> from;
        if (bag && cell.page < TradeWire::kPages && cell.x < TradeWire::kColumns && cell.y < TradeWire::kRows)
            from = kBagGrid.Covering(world.bag, cell);
        else if (!bag && worn < TradeWire::kSuitPlaces && world.worn[worn])
            from = static_cast<std::uint8_t>(worn);
        const bool taken = m_bTrading && from && Offer(!bag, *from, bag ? world.bag.at(*from) : *world.worn[*from]);
        if (taken)
            ResetAgreement();
        world.Send(Answer(bag ? TradeWire::kPickedBag : TradeWire::kPickedSuit, 20, {taken ? 0u : 1u}));
        world.Say(request, std::string(bag ? "bag item" : "worn item") + " offered in trade: " + Result(taken ? 0 : 1));
        return;
    }
    case TradeWire::kRemove: {
        // The offered item covering the trade window's cell.
        ItemGrid::Items window;
        for (const auto& [at, offered] : m_Offered)
            window[at] = offered.item;
        const std::optional<std::uint8_t> at =
            m_bTrading && request.bytes[16] == 0 ? TradeWire::kGrid.Covering(window, {0, request.bytes[17], request.bytes[18]}) : std::nullopt;
        const bool taken = at.has_value();
        if (taken) {
            m_Offered.erase(*at);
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
