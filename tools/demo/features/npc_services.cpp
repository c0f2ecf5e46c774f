// The NPC's shop, the storage, the repair and the upgrade.

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicprocess/parser/part.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

using Framework::Article::ItemRecord;

// What the server knows of an item row, as the set's item table gives it: its footprint, its
// price (of a whole stack) and its largest stack (0 for a row that does not stack). A row the set
// lacks takes one cell, costs nothing and does not stack.
struct Row {
    std::uint8_t width, height;
    std::uint32_t price;
    std::uint8_t stack;
};
Row RowOf(std::uint16_t index)
{
    const SampleData::ItemKind* kind = SampleData::FindItemKind(index);
    if (kind == nullptr)
        return {1, 1, 0, 0};
    return {static_cast<std::uint8_t>(kind->across), static_cast<std::uint8_t>(kind->down), kind->price,
            static_cast<std::uint8_t>(kind->mostStack)};
}

// The row's price shared out to the stack.
std::uint64_t StackShare(std::uint16_t index, std::uint8_t stack)
{
    const Row row = RowOf(index);
    return row.stack == 0 || stack == 0 ? row.price : std::uint64_t{row.price} * stack / row.stack;
}

// The shop's one tab: its goods at the places they lie on, side by side from its first cell.
struct Good {
    std::uint8_t place;
    SampleData::ShopGood good;
};
constexpr ItemGrid kTab{1, 10, 10, 100};
std::vector<Good> ShopTab()
{
    ItemGrid::Items laid;
    std::vector<Good> goods;
    for (const SampleData::ShopGood& good : SampleData::kShopGoods) {
        const std::optional<std::uint8_t> place = kTab.FirstFree(laid, good.item);
        if (!place)
            break;
        laid[*place].wIndex = good.item;
        goods.push_back({*place, good});
    }
    return goods;
}

ItemGrid::Cell CellAt(const Network::PacketBuffer& packet, std::size_t at)
{
    return {packet.bytes[at], packet.bytes[at + 1], packet.bytes[at + 2]};
}

std::string Shown(ItemGrid::Cell cell)
{
    return "(" + std::to_string(cell.page) + ", " + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

std::string ItemName(const ItemRecord& record) { return "item " + std::to_string(record.wIndex); }

// The answers of the services.
constexpr std::uint32_t kBought = 0x050A0002, kSold = 0x050A0004, kShopClosed = 0x050A0006;
constexpr std::uint32_t kStowed = 0x050B0002, kSaved = 0x050B0004, kLoaded = 0x050B0006, kStorageClosed = 0x050B0008;
constexpr std::uint32_t kMarksCleared = 0x051B0001, kRepairClosed = 0x051B000F, kUpgraded = 0x051C0002,
                        kUpgradeClosed = 0x051C0004;
// The results: the shop's (no room, too little money, refused), the storage's (refused, no room,
// too little money for the fee), the repair's (refused; of a choice at a worn place: the item
// there does not wear, no item there; of a choice in the bag, which counts its results one further:
// it does not wear, no item there), the upgrade's (refused, too little money).
constexpr std::uint8_t kShopNoRoom = 2, kShopPoor = 3, kShopRefused = 1;
constexpr std::uint8_t kStorageRefused = 1, kStorageNoRoom = 2, kStoragePoor = 3;
constexpr std::uint8_t kRepairRefused = 1, kRepairWornDoesNotWear = 1, kRepairNothingWorn = 2, kRepairBagDoesNotWear = 2,
                        kRepairNothingInBag = 3;
// Where a purchase went: placed among the player's items (not onto the cursor).
constexpr std::uint8_t kPlaced = 1;
constexpr std::uint8_t kUpgradeRefused = 1, kUpgradePoor = 6;
// The worn places an item may be chosen at.
constexpr std::uint8_t kSuitPlaces = World::kWornPlaces;
// The item table's kinds of weapons and of armour.
constexpr int kWeaponKind = 4;
constexpr int kArmourKind = 5;

// Whether the item wears with use, so that a repair may be chosen for it: weapons (but ammunition)
// and armour.
bool Wears(const ItemRecord& item)
{
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    if (kind == nullptr)
        return false;
    const auto type = static_cast<std::uint32_t>(kind->kind << 8 | kind->sub);
    return (kind->kind == kWeaponKind && !Framework::Article::Item::IsAmmunition(type)) || kind->kind == kArmourKind;
}

// Whether the arriving stack would join the held one: both of one row and stackable.
bool StacksOn(const ItemRecord& arriving, const ItemRecord& held)
{
    return arriving.wIndex == held.wIndex && arriving.bStackable == 1 && held.bStackable == 1;
}

bool IsSocketStone(const ItemRecord& item)
{
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    return kind != nullptr && static_cast<std::uint32_t>(kind->kind << 8 | kind->sub) == Framework::Article::Item::STOCK::E_CODE::SOCKET_STONE;
}

} // namespace

std::uint8_t ItemGrid::Pack(Cell cell) const
{
    return static_cast<std::uint8_t>(cell.page * pageCells + cell.y * 10 + cell.x);
}

ItemGrid::Cell ItemGrid::Unpack(std::uint8_t place) const
{
    const std::uint8_t rest = place % pageCells;
    return {static_cast<std::uint8_t>(place / pageCells), static_cast<std::uint8_t>(rest % 10), static_cast<std::uint8_t>(rest / 10)};
}

std::optional<std::uint8_t> ItemGrid::Covering(const Items& items, Cell cell) const
{
    for (const auto& [place, record] : items) {
        const Cell at = Unpack(place);
        const Row row = RowOf(record.wIndex);
        if (at.page == cell.page && cell.x >= at.x && cell.x < at.x + row.width && cell.y >= at.y && cell.y < at.y + row.height)
            return place;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ItemGrid::Under(const Items& items, Cell cell, std::uint16_t index) const
{
    const Row row = RowOf(index);
    if (cell.page >= pages || cell.x + row.width > width || cell.y + row.height > height)
        return std::nullopt;
    std::vector<std::uint8_t> under;
    for (std::uint8_t y = cell.y; y < cell.y + row.height; ++y) {
        for (std::uint8_t x = cell.x; x < cell.x + row.width; ++x) {
            const std::optional<std::uint8_t> covering = Covering(items, {cell.page, x, y});
            if (covering && std::find(under.begin(), under.end(), *covering) == under.end())
                under.push_back(*covering);
        }
    }
    return under;
}

std::optional<std::uint8_t> ItemGrid::FirstFree(const Items& items, std::uint16_t index) const
{
    for (std::uint8_t page = 0; page < pages; ++page) {
        for (std::uint8_t y = 0; y < height; ++y) {
            for (std::uint8_t x = 0; x < width; ++x) {
                const auto under = Under(items, {page, x, y}, index);
                if (under && under->empty())
                    return Pack({page, x, y});
            }
        }
    }
    return std::nullopt;
}

std::uint32_t BuyPrice(std::uint16_t row, std::uint8_t stack)
{
    const std::uint64_t price = SampleData::kShopBuyRate * StackShare(row, stack) / 1000;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(price, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t SellPrice(std::uint16_t row, std::uint8_t stack)
{
    const std::uint64_t price = std::min<std::uint64_t>(SampleData::kShopSellRate * StackShare(row, stack) / 1000,
                                                        SampleData::kShopMostSellPrice);
    return price == 0 ? 1 : static_cast<std::uint32_t>(price);
}

void NpcServices::Buy(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t shop = Network::GetU16(request, 20);
    const ItemGrid::Cell cell = CellAt(request, 22);
    const std::string asked = "purchase at " + Shown(cell) + ": ";
    Network::PacketBuffer answer = Answer(kBought, 64);
    const auto refuse = [&](std::uint8_t result, const std::string& why) {
        Network::PutU32(answer, 16, world.player.money);
        answer.bytes[20] = result;
        world.Send(answer);
        world.Say(request, asked + "refused, " + why);
    };
    const std::vector<Good> goods = ShopTab();
    const auto good = std::find_if(goods.begin(), goods.end(), [&cell](const Good& laid) {
        const ItemGrid::Cell at = kTab.Unpack(laid.place);
        const Row row = RowOf(laid.good.item);
        return cell.page == 0 && cell.x >= at.x && cell.x < at.x + row.width && cell.y >= at.y && cell.y < at.y + row.height;
    });
    if (shop != SampleData::kShopIndex || good == goods.end())
        return refuse(kShopRefused, "nothing sold there");
    const std::uint32_t price = BuyPrice(good->good.item, good->good.stack);
    if (world.player.money < price)
        return refuse(kShopPoor, "too little money");
    // The purchase is placed among the player's items as the client places it (worn, merged
    // into a stack of the bag, or in a free place), beside the shop's open bag.
    ItemRecord record;
    record.wIndex = good->good.item;
    record.dwSerialNumber = ++m_dwSerial;
    record.bStackable = good->good.stack != 0 ? 1 : 0;
    record.byStackCount = good->good.stack;
    if (!world.place || !world.place(record))
        return refuse(kShopNoRoom, "no room");
    world.player.money -= price;
    Network::PutU32(answer, 16, world.player.money);
    answer.bytes[20] = 0;
    answer.bytes[21] = kPlaced;
    std::uint8_t raw[ItemRecord::kRawSize] = {};
    record.WriteRaw(raw);
    std::copy(std::begin(raw), std::end(raw), answer.bytes + 24);
    world.Send(answer);
    world.Say(request, asked + ItemName(record) + " for " + std::to_string(price) + ", placed");
}

void NpcServices::Sell(World& world, const Network::PacketBuffer& request)
{
    Network::PacketBuffer answer = Answer(kSold, 17);
    if (Network::GetU16(request, 20) != SampleData::kShopIndex || world.cursor.wIndex == 0) {
        answer.bytes[16] = kShopRefused;
        world.Send(answer);
        world.Say(request, "sale: refused, nothing on the cursor");
        return;
    }
    // The client adds the price itself.
    const std::uint32_t price = SellPrice(world.cursor.wIndex, world.cursor.byStackCount);
    world.player.money = World::Capped(world.player.money, price);
    const std::string sold = ItemName(world.cursor);
    world.cursor = {};
    world.Send(answer);
    world.Say(request, "sale: " + sold + " for " + std::to_string(price));
}

void NpcServices::Stow(World& world, const Network::PacketBuffer& request)
{
    const ItemGrid::Cell cell = CellAt(request, 16);
    const std::string asked = "storage place " + Shown(cell) + ": ";
    Network::PacketBuffer answer = Answer(kStowed, 17);
    const auto reply = [&](std::uint8_t result, const std::string& what) {
        answer.bytes[16] = result;
        world.Send(answer);
        world.Say(request, asked + what);
    };
    // The fee of an item leaving the storage: per cell of it; the client pays it itself.
    const auto fee = [](const ItemRecord& record) {
        const Row row = RowOf(record.wIndex);
        return SampleData::kStorageCostPerUnit * row.width * row.height;
    };
    if (world.cursor.wIndex == 0) {
        const std::optional<std::uint8_t> place =
            cell.page < kStorageGrid.pages ? kStorageGrid.Covering(m_Storage, cell) : std::nullopt;
        if (!place)
            return reply(kStorageRefused, "refused, nothing there");
        if (world.player.money < fee(m_Storage[*place]))
            return reply(kStoragePoor, "refused, too little money for the fee");
        world.player.money -= fee(m_Storage[*place]);
        world.cursor = m_Storage[*place];
        m_Storage.erase(*place);
        return reply(0, ItemName(world.cursor) + " taken out");
    }
    const auto under = kStorageGrid.Under(m_Storage, cell, world.cursor.wIndex);
    if (!under || under->size() > 1)
        return reply(kStorageNoRoom, "refused, no room");
    // The storage neither stacks nor sets stones: the client changes nothing for a stack laid on
    // its like or a socket stone laid on an item.
    if (!under->empty() && (StacksOn(world.cursor, m_Storage[under->front()]) || IsSocketStone(world.cursor)))
        return reply(kStorageNoRoom, "refused, the storage neither stacks nor sets stones");
    const ItemRecord put = world.cursor;
    if (under->empty()) {
        world.cursor = {};
    } else {
        if (world.player.money < fee(m_Storage[under->front()]))
            return reply(kStoragePoor, "refused, too little money for the fee");
        world.player.money -= fee(m_Storage[under->front()]);
        world.cursor = m_Storage[under->front()];
        m_Storage.erase(under->front());
    }
    m_Storage[kStorageGrid.Pack(cell)] = put;
    reply(0, ItemName(put) + " put in" + (world.cursor.wIndex != 0 ? ", " + ItemName(world.cursor) + " taken out" : ""));
}

void NpcServices::StorageMoney(World& world, const Network::PacketBuffer& request)
{
    const bool in = Network::PacketHeader::GetOpcode(request) == 0x050B0003;
    const std::uint32_t amount = Network::GetU32(request, 16);
    std::uint32_t& from = in ? world.player.money : m_dwStorageMoney;
    std::uint32_t& to = in ? m_dwStorageMoney : world.player.money;
    // More than the other side holds room for is refused: the client would lose what passes it.
    const bool moved = amount <= from && to <= World::kMostMoney && amount <= World::kMostMoney - to;
    if (moved) {
        // The client moves the money itself.
        from -= amount;
        to += amount;
    }
    Network::PacketBuffer answer = Answer(in ? kSaved : kLoaded, 17);
    answer.bytes[16] = moved ? 0 : kStorageRefused;
    world.Send(answer);
    world.Say(request, std::to_string(amount) + (in ? " into the storage: " : " out of the storage: ") + (moved ? "moved" : "refused"));
}

void NpcServices::Mark(World& world, const Network::PacketBuffer& request)
{
    const bool worn = Network::PacketHeader::GetOpcode(request) == 0x051B0002;
    std::uint8_t result = 0;
    std::string what;
    bool mark = false;
    if (worn) {
        const std::uint8_t place = request.bytes[16];
        mark = request.bytes[17] == 1;
        what = "worn place " + std::to_string(place);
        if (place >= kSuitPlaces || !world.worn[place])
            result = kRepairNothingWorn;
        else if (mark && !Wears(*world.worn[place]))
            result = kRepairWornDoesNotWear;
        else if (mark)
            m_SuitMarks.insert(place);
        else
            m_SuitMarks.erase(place);
    } else {
        const ItemGrid::Cell cell = CellAt(request, 16);
        mark = request.bytes[19] == 1;
        what = "bag place " + Shown(cell);
        const std::optional<std::uint8_t> place =
            cell.page < kBagGrid.pages ? kBagGrid.Covering(world.bag, cell) : std::nullopt;
        if (!place)
            result = kRepairNothingInBag;
        else if (mark && !Wears(world.bag[*place]))
            result = kRepairBagDoesNotWear;
        else if (mark)
            m_BagMarks.insert(*place);
        else
            m_BagMarks.erase(*place);
    }
    Network::PacketBuffer answer = Answer(worn ? 0x051B0003 : 0x051B0005, 17);
    answer.bytes[16] = result;
    world.Send(answer);
    world.Say(request, what + (mark ? " chosen for repair: " : " no more chosen: ") + Result(result));
}

void NpcServices::Repair(World& world, const Network::PacketBuffer& request)
{
    // Repairs cost nothing: the set's items do not wear.
    switch (Network::PacketHeader::GetOpcode(request)) {
    case 0x051B0000:
        m_SuitMarks.clear();
        m_BagMarks.clear();
        world.Send(Answer(kMarksCleared, 16));
        world.Say(request, "repair choices cleared");
        return;
    case 0x051B0006: {
        // The repaired are no longer chosen, as on the client.
        const std::size_t chosen = m_SuitMarks.size() + m_BagMarks.size();
        m_SuitMarks.clear();
        m_BagMarks.clear();
        Network::PacketBuffer answer = Answer(0x051B0007, 25);
        answer.bytes[24] = chosen != 0 ? 0 : kRepairRefused;
        world.Send(answer);
        world.Say(request, "repair of the " + std::to_string(chosen) + " chosen: " +
                               (chosen != 0 ? "repaired for nothing" : "refused, none chosen"));
        return;
    }
    default: {
        // What is worn is no longer chosen once repaired; a repair of everything leaves nothing chosen.
        const bool worn = Network::PacketHeader::GetOpcode(request) == 0x051B0008;
        m_SuitMarks.clear();
        if (!worn)
            m_BagMarks.clear();
        world.Send(Answer(worn ? 0x051B0009 : 0x051B000B, 17));
        world.Say(request, std::string("repair of ") + (worn ? "what is worn" : "everything") + ": repaired for nothing");
        return;
    }
    }
}

void NpcServices::Upgrade(World& world, const Network::PacketBuffer& request)
{
    const ItemGrid::Cell itemCell = CellAt(request, 20);
    const ItemGrid::Cell stoneCell = CellAt(request, 23);
    const auto find = [&world](ItemGrid::Cell cell) {
        return cell.page < kBagGrid.pages ? kBagGrid.Covering(world.bag, cell) : std::nullopt;
    };
    const std::optional<std::uint8_t> item = find(itemCell);
    const std::optional<std::uint8_t> stone = find(stoneCell);
    std::uint8_t result = 0;
    std::uint16_t made = 0;
    if (!item || !stone || world.bag[*item].wIndex != SampleData::kItemSword ||
        world.bag[*stone].wIndex != SampleData::kItemTemperStone)
        result = kUpgradeRefused;
    else if (world.player.money < SampleData::kSwordUpgradeCost)
        result = kUpgradePoor;
    if (result == 0) {
        // The demonstration's upgrade always works: the stone goes, the sword becomes the fine one.
        world.player.money -= SampleData::kSwordUpgradeCost;
        world.bag[*item].wIndex = SampleData::kItemFineSword;
        made = SampleData::kItemFineSword;
        world.bag.erase(*stone);
    } else if (item) {
        made = world.bag[*item].wIndex;
    }
    Network::PacketBuffer answer = Answer(kUpgraded, 23, {world.player.money});
    Network::PutU16(answer, 20, made);
    answer.bytes[22] = result;
    world.Send(answer);
    world.Say(request, "upgrade of the item at " + Shown(itemCell) + " with the stone at " + Shown(stoneCell) + ": " +
                           (result == 0 ? "made item " + std::to_string(made) + " for " + std::to_string(SampleData::kSwordUpgradeCost)
                                        : Result(result)));
}

void NpcServices::Close(World& world, const Network::PacketBuffer& request)
{
    switch (Network::PacketHeader::GetOpcode(request)) {
    case 0x050A0005:
        world.Send(Answer(kShopClosed, 16));
        world.Say(request, "shop closed");
        return;
    case 0x050B0007:
        world.Send(Answer(kStorageClosed, 16));
        world.Say(request, "storage closed");
        return;
    case 0x051B000E:
        m_SuitMarks.clear();
        m_BagMarks.clear();
        world.Send(Answer(kRepairClosed, 16));
        world.Say(request, "repair closed");
        return;
    default:
        world.Send(Answer(kUpgradeClosed, 16));
        world.Say(request, "upgrade closed");
        return;
    }
}

} // namespace Demo
