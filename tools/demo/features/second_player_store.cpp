// Personal stores: the second player's stall, which it opens once a trade with the player has
// ended and from which the player buys, and the player's own store, of which the second player
// buys the first ware a moment after it opens. The player lays its wares out from the cursor and
// takes them back onto it; a ware sold is gone. The client moves the bought items and the money
// itself; the server keeps the player's money and items in step without telling it again. What the
// store still holds when the player leaves the world, wares and income, goes back to the player.

#include <algorithm>
#include <cstring>
#include <limits>

#include "share/packet/actionpacket.h"
#include "share/packet/actionrecord.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/record_part.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {
namespace StoreWire {

constexpr std::uint32_t kEnterStore = 0x051A0000, kEntered = 0x051A0001, kLeaveStore = 0x051A0002, kLeft = 0x051A0003;
constexpr std::uint32_t kOpenStore = 0x051A0004, kOpened = 0x051A0005, kCloseStore = 0x051A0006, kRemoved = 0x051A0007;
constexpr std::uint32_t kEntryItem = 0x051A0008, kEntryAnswer = 0x051A0009, kRemoveItem = 0x051A000A;
constexpr std::uint32_t kRemoveAnswer = 0x051A000B, kBuyItem = 0x051A000C, kBought = 0x051A000D;
constexpr std::uint32_t kTakeIncome = 0x051A000E, kIncome = 0x051A000F, kContents = 0x02040013;
// The refusals: of a visit, the stall is not open; of a purchase, the stall is closed, the ware
// is gone, the bought item has no place to go, the player's money is too little; of an opening,
// the store is open already; of a ware, nothing on the cursor, a failure; of a take-back, no such
// ware, the cursor is not free; of a closing, the store is not open; of the income, nothing to
// take.
constexpr std::uint8_t kNotOpen = 1;
constexpr std::uint8_t kClosed = 1, kGone = 2, kNoPlace = 3, kTooLittle = 4;
constexpr std::uint8_t kOpenAlready = 2;
constexpr std::uint8_t kNothingHeld = 1, kEntryFailed = 6;
constexpr std::uint8_t kNoWare = 1, kCursorBusy = 2;
constexpr std::uint8_t kNoIncome = 2;
// A store is one page of 10 × 5 cells; its name field holds 24 characters.
constexpr std::uint8_t kColumns = 10, kRows = 5;
constexpr ItemGrid kGrid{1, kColumns, kRows, 50};
constexpr std::size_t kNameField = 25;

// The purchase answer: the amount, the cell, the result and the destination.
Network::PacketBuffer Bought(std::uint32_t amount, std::uint8_t x, std::uint8_t y, std::uint8_t result, std::uint8_t destination)
{
    Network::PacketBuffer answer = Answer(kBought, 28, {amount});
    answer.bytes[21] = x;
    answer.bytes[22] = y;
    answer.bytes[23] = result;
    answer.bytes[24] = destination;
    return answer;
}

// Hands the bought item to the player where the purchase asks for it, as the client takes it:
// onto the cursor, which must be free, or placed among the player's items; false, and nothing
// changes, when it cannot go there.
bool Deliver(World& world, const Framework::Article::ItemRecord& item, std::uint8_t destination)
{
    constexpr std::uint8_t kToCursor = 0, kToBag = 1;
    if (destination == kToCursor && world.cursor.wIndex == 0) {
        world.cursor = item;
        return true;
    }
    return destination == kToBag && world.place && world.place(item);
}

std::vector<SecondPlayer::Ware>::iterator WareAt(std::vector<SecondPlayer::Ware>& wares, std::uint8_t x, std::uint8_t y)
{
    return std::find_if(wares.begin(), wares.end(), [x, y](const SecondPlayer::Ware& ware) { return ware.x == x && ware.y == y; });
}

// The wares laid out in the store's grid, by the packed place of their top left cell.
ItemGrid::Items Laid(const std::vector<SecondPlayer::Ware>& wares)
{
    ItemGrid::Items laid;
    for (const SecondPlayer::Ware& ware : wares)
        laid[kGrid.Pack({0, ware.x, ware.y})] = ware.item;
    return laid;
}

// The ware whose item covers the store's cell (page 0), or none.
std::vector<SecondPlayer::Ware>::iterator WareCovering(std::vector<SecondPlayer::Ware>& wares, std::uint8_t page, std::uint8_t x, std::uint8_t y)
{
    const std::optional<std::uint8_t> at = page == 0 ? kGrid.Covering(Laid(wares), {0, x, y}) : std::nullopt;
    if (!at)
        return wares.end();
    const ItemGrid::Cell cell = kGrid.Unpack(*at);
    return WareAt(wares, cell.x, cell.y);
}

} // namespace StoreWire
} // namespace

void SecondPlayer::OpenStall(World& world)
{
    m_bStallOpen = true;
    Network::PacketBuffer open = Answer(Packet::Action::kOpcode, static_cast<std::uint16_t>(Packet::Action::kTextAt + std::strlen(kStallName) + 1),
                                        {kId});
    Packet::ActionRecord record;
    Packet::ActionRecord::Init(record, Packet::ActionType::OPENMARKET, 0, 0);
    record.SetPosition(CellPosition(kX, kY));
    std::memcpy(open.bytes + Packet::Action::kRecordAt, record.byData, record.GetLength());
    PutText(open, Packet::Action::kTextAt, std::strlen(kStallName) + 1, kStallName);
    world.Send(open);
}

void SecondPlayer::SendStall(World& world) const
{
    RecordPart part;
    for (const Ware& ware : m_Wares)
        part.Item(BagPlace(0, ware.x, ware.y), ware.item, &ware.price);
    world.Send(AnswerWith(StoreWire::kContents, kRecordPartAt, part.Part()));
}

void SecondPlayer::TickStore(World& world)
{
    if (m_Stall.Due(world.now)) {
        m_Stall = {};
        OpenStall(world);
    }
    if (m_Purchase.Due(world.now)) {
        m_Purchase = {};
        if (m_bOwnStoreOpen && !m_OwnWares.empty() && m_OwnWares.front().price <= m_dwMoney) {
            const Ware ware = m_OwnWares.front();
            m_OwnWares.erase(m_OwnWares.begin());
            m_dwMoney -= ware.price;
            m_dwIncome = World::Capped(m_dwIncome, ware.price);
            world.Send(StoreWire::Bought(ware.price, ware.x, ware.y, 0, 1));
            Whisper(world, "I bought a ware of yours for " + std::to_string(ware.price) + " " + std::string(SampleData::kMoneyName) + ".");
        }
    }
}

void SecondPlayer::Leave(World& world)
{
    for (const Ware& ware : m_OwnWares) {
        std::string where;
        if (const std::optional<std::uint8_t> free = kBagGrid.FirstFree(world.bag, ware.item.wIndex)) {
            world.bag[*free] = ware.item;
            where = "the bag";
        } else if (world.cursor.wIndex == 0) {
            world.cursor = ware.item;
            where = "the cursor";
        } else if (world.lay) {
            // The ground's items lie on the start map: off it, at the start.
            const bool here = world.AtStart();
            world.lay(here ? world.player.x : kStartX, here ? world.player.y : kStartY, ware.item);
            where = "the ground";
        } else {
            where = "nowhere, lost";
        }
        if (world.log)
            world.log("game: the player leaves its store's ware at " + std::to_string(ware.x) + "," + std::to_string(ware.y) +
                      ", which goes back to " + where);
    }
    if (m_dwIncome != 0) {
        world.player.money = World::Capped(world.player.money, m_dwIncome);
        if (world.log)
            world.log("game: the player leaves its store's income of " + std::to_string(m_dwIncome) + ", which goes into its money");
    }
    m_OwnWares.clear();
    m_dwIncome = 0;
    m_bOwnStoreOpen = false;
    m_Purchase = {};
    m_bVisiting = false;
}

void SecondPlayer::OnStore(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    switch (opcode) {
    case StoreWire::kEnterStore: {
        const std::uint32_t owner = Network::GetU32(request, 16);
        const bool open = owner == kId && m_bStallOpen;
        Network::PacketBuffer answer = Answer(StoreWire::kEntered, 20, {open ? 0u : StoreWire::kNotOpen});
        if (open) {
            m_bVisiting = true;
            Network::PutU16(answer, Network::PacketHeader::kLengthAt, static_cast<std::uint16_t>(20 + std::strlen(kStallName) + 1));
            PutText(answer, 20, StoreWire::kNameField, kStallName);
        }
        world.Send(answer);
        if (open)
            SendStall(world);
        world.Say(request, "visit of the store of " + Hex(owner) + ": " + Result(open ? 0 : StoreWire::kNotOpen));
        return;
    }
    case StoreWire::kLeaveStore:
        if (m_bVisiting)
            world.Send(Answer(StoreWire::kLeft, 16));
        world.Say(request, m_bVisiting ? "leaving the stall" : "leaving no store: ignored");
        m_bVisiting = false;
        return;
    case StoreWire::kBuyItem: {
        const std::uint32_t owner = Network::GetU32(request, 16);
        const std::uint8_t x = request.bytes[21];
        const std::uint8_t y = request.bytes[22];
        const std::uint8_t destination = request.bytes[23];
        const auto ware = StoreWire::WareCovering(m_Wares, 0, x, y);
        std::uint8_t result = 0;
        if (!m_bVisiting || owner != kId || request.bytes[20] != 0)
            result = StoreWire::kClosed;
        else if (ware == m_Wares.end())
            result = StoreWire::kGone;
        else if (ware->price > world.player.money)
            result = StoreWire::kTooLittle;
        else if (!StoreWire::Deliver(world, ware->item, destination))
            result = StoreWire::kNoPlace;
        const std::uint32_t price = result == 0 ? ware->price : 0;
        if (result == 0) {
            world.player.money -= price;
            m_dwMoney += std::min(price, std::numeric_limits<std::uint32_t>::max() - m_dwMoney);
            m_Wares.erase(ware);
        }
        world.Send(StoreWire::Bought(price, x, y, result, destination));
        world.Say(request, "purchase at " + std::to_string(x) + "," + std::to_string(y) + " of the store of " + Hex(owner) +
                               " for " + std::to_string(price) + ": " + Result(result));
        return;
    }
    default: OnOwnStore(world, request); return;
    }
}

void SecondPlayer::OnOwnStore(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    switch (opcode) {
    case StoreWire::kOpenStore: {
        const std::string name = Field(request, 16, StoreWire::kNameField);
        const std::uint8_t result = m_bOwnStoreOpen ? StoreWire::kOpenAlready : 0;
        if (result == 0) {
            m_bOwnStoreOpen = true;
            m_Purchase.at = world.now + kPurchaseAfter;
        }
        world.Send(Answer(StoreWire::kOpened, 20, {result}));
        world.Say(request, "opening of the store " + Shown(name) + ": " + Result(result));
        return;
    }
    case StoreWire::kEntryItem: {
        // The cursor's item laid out where the client lays it: its footprint on free cells.
        const std::uint8_t x = request.bytes[17];
        const std::uint8_t y = request.bytes[18];
        const std::uint32_t price = Network::GetU32(request, 20);
        const std::optional<std::vector<std::uint8_t>> under =
            request.bytes[16] == 0 ? StoreWire::kGrid.Under(StoreWire::Laid(m_OwnWares), {0, x, y}, world.cursor.wIndex) : std::nullopt;
        std::uint8_t result = 0;
        if (world.cursor.wIndex == 0)
            result = StoreWire::kNothingHeld;
        else if (!under || !under->empty() || price == 0)
            result = StoreWire::kEntryFailed;
        if (result == 0) {
            m_OwnWares.push_back({x, y, world.cursor, price});
            world.cursor = {};
        }
        world.Send(Answer(StoreWire::kEntryAnswer, 20, {result}));
        world.Say(request, "ware at " + std::to_string(x) + "," + std::to_string(y) + " for " + std::to_string(price) + ": " + Result(result));
        return;
    }
    case StoreWire::kRemoveItem: {
        // The ware goes back onto the free cursor.
        const auto ware = StoreWire::WareCovering(m_OwnWares, request.bytes[16], request.bytes[17], request.bytes[18]);
        std::uint8_t result = 0;
        if (ware == m_OwnWares.end())
            result = StoreWire::kNoWare;
        else if (world.cursor.wIndex != 0)
            result = StoreWire::kCursorBusy;
        if (result == 0) {
            world.cursor = ware->item;
            m_OwnWares.erase(ware);
        }
        world.Send(Answer(StoreWire::kRemoveAnswer, 20, {result}));
        world.Say(request, std::string("ware taken back: ") + Result(result));
        return;
    }
    case StoreWire::kCloseStore: {
        const std::uint8_t result = m_bOwnStoreOpen ? 0 : StoreWire::kNotOpen;
        m_bOwnStoreOpen = false;
        m_Purchase = {};
        Network::PacketBuffer answer = Answer(StoreWire::kRemoved, 24, {world.player.id});
        answer.bytes[20] = result;
        world.Send(answer);
        world.Say(request, std::string("closing of the store: ") + Result(result));
        return;
    }
    case StoreWire::kTakeIncome: {
        const std::uint8_t result = m_dwIncome > 0 ? 0 : StoreWire::kNoIncome;
        if (result == 0) {
            world.player.money = World::Capped(world.player.money, m_dwIncome);
            m_dwIncome = 0;
        }
        Network::PacketBuffer answer = Answer(StoreWire::kIncome, 24, {world.player.money});
        answer.bytes[20] = result;
        world.Send(answer);
        world.Say(request, std::string("taking the store's income: ") + Result(result));
        return;
    }
    default: world.Say(request, "not answered"); return;
    }
}

} // namespace Demo
